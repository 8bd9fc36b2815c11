#pragma once
#include "app/ConvWindowsRelay.h"
#include "core/cmcCellMarkup.h"
#include "core/cmcFCache.h"
#include "model/ChannelEditCommands.h"
#include "model/ConvEnv.h"
#include "model/ModelCellNames.h"
#include "model/Segchar.h"
#include "model/datClipCh.h"
#include "model/indActiveCell.h"
#include "model/indCellContext.h"
#include "model/indFrameCommands.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class cmcEeprom;
class cmcEvMan;
class cmcGTex;
class cmcRecent;
struct indCellSettings;

// What the cells work with beside the capsule, owned by the frame and the
// program.
struct cuiCellEnv {
    cmcGTex& texts;
    cmcEvMan& events;
    cmcEeprom& working;
    // Where cleared and inserted records come from.
    cmcEeprom& templateImage;
    indCellSettings& settings;
    cmcRecent& recent;
    // The identity block of the last identify.
    const std::vector<uint8_t>& identity;
};

// The cells' room of the main window: the cell names and mark-up parser, the
// choice-list cache, the segment characters, the converters' environment
// (with the relay to the windows the converters open), the channel clipboard
// and record commands, and the dispatcher over them. Menus, the tree, sheets
// and the data check take the dispatcher from here; the cells reach the
// frame through the frame commands given.
class cuiCellDispatch {
public:
    // repack: the plain repack after a record command or a bank resize
    // (ChannelEditEnv::repack).
    cuiCellDispatch(const cuiCellEnv& env, std::unique_ptr<indFrameCommands> commands,
                    std::function<bool(const cmcEeprom& before)> repack);
    cuiCellDispatch(const cuiCellDispatch&) = delete;
    cuiCellDispatch& operator=(const cuiCellDispatch&) = delete;

    // The segment characters come from the text store: read once it is open.
    void LoadGlyphs();
    void SetModelType(int modelType) { conv_.modelType = modelType; }

    // The dispatcher, for menus, the tree and sheets.
    CellHandler Dispatcher();
    uint8_t Dispatch(cmcCellCapsule& capsule, bool notify);
    indFrameCommands& Commands() { return *commands_; }
    ConvEnv& Conv() { return conv_; }
    const cmcCellMarkup& Markup() const { return markup_; }
    const Segchar* Glyphs() const { return glyphs_.get(); }
    // The windows the converters open (the sheets' drop-downs and editors).
    void SetConvWindows(ConvWindows* windows) { windowsRelay_.SetTarget(windows); }
    // True while the channel deletes of one delete command run.
    bool DeletingChannels() const { return edit_.deleting; }

private:
    cmcGTex& texts_;
    ModelCellNames names_;
    cmcCellMarkup markup_;
    cmcFCache lists_;
    std::unique_ptr<Segchar> glyphs_;
    ConvWindowsRelay windowsRelay_;
    ConvEnv conv_;
    datClipCh clipboard_;
    ChannelEditEnv edit_;
    std::unique_ptr<indFrameCommands> commands_;
    indCellContext context_;
};
