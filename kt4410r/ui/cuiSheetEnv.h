#pragma once
#include <functional>

class cmcCellCapsule;
class cmcCellMarkup;
class cmcEvMan;
class cmcTextSource;
struct cuiCommandEnv;

// The cell handler of a sheet: the cell dispatcher, or a window's own handler
// in front of it. notify asks for the capsule's redraw callback. The answer is
// the result code (0 nothing further, 1 a drop-down opened, 2 open the
// in-place editor).
using cuiCellHandler = std::function<int(cmcCellCapsule& capsule, bool notify)>;

// What every sheet reaches: the layout texts and the mark-up parser, the cell
// dispatcher (the handler a sheet uses unless it is given another), the event
// bus (none in some tests), the model type and the program-wide font
// percentage. The application frame owns one for the life of the program.
struct cuiSheetEnv {
    cmcTextSource& texts;
    const cmcCellMarkup& markup;
    cuiCellHandler dispatch;
    cmcEvMan* events = nullptr;
    std::function<int()> modelType;
    int fontPercentage = 100;
    // True while a multi-record delete runs: no selection is extended then.
    std::function<bool()> bulkDeleteRunning;
    // What the cells' popup menus reach (none: no popup menus).
    const cuiCommandEnv* commands = nullptr;
};
