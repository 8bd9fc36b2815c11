#pragma once
#include "ui/cuiSheetEnv.h"

class QWidget;
class Segchar;
class cmcCellCapsule;
class cmcCellMarkup;
class cmcEeprom;
class cmcEvMan;
class cmcTextSource;
namespace platform {
class Desktop;
}

// What the drop-downs, editors and dialogs reach: the texts and layouts, the
// cell dispatcher, the event bus, the desktop's work area, the glyph geometry
// of the segment font, the main window (disabled while a modal editor is
// open) and the working image. The application frame owns one for the life of the program.
struct cuiWindowEnv {
    cmcTextSource& texts;
    const cmcCellMarkup& markup;
    cuiCellHandler dispatch;
    cmcEvMan* events = nullptr;
    const platform::Desktop* desktop = nullptr;
    const Segchar* glyphs = nullptr;
    QWidget* mainWindow = nullptr;
    // The working image: the channel list of a bank shows that bank's channels.
    const cmcEeprom* image = nullptr;
};

// The sheet environment of a window's sheets: the window's texts, mark-up,
// dispatcher and bus, at the normal font size, without popup menus.
inline cuiSheetEnv SheetEnvOf(const cuiWindowEnv& env)
{
    return cuiSheetEnv{env.texts, env.markup, env.dispatch, env.events, {}, 100, {}, nullptr};
}
