#pragma once
#include "model/CellRequests.h"

class cmcCellMarkup;
class cmcEvMan;
class cmcTextSource;

// What the tree, the menus and the tool bar reach: the layout texts and the
// mark-up parser, the cell dispatcher (asked without notification: a state
// question is command 0, a click command 13) and the event bus (none in some
// tests). The application frame owns one for the life of the program.
struct cuiCommandEnv {
    cmcTextSource& texts;
    const cmcCellMarkup& markup;
    CellHandler dispatch;
    cmcEvMan* events = nullptr;
};
