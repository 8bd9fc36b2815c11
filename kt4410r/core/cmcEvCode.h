#pragma once
#include <cstdint>

// Every code that travels on the event bus, with what its sender fills in.
// Codes 0, 26, 27 and above EV_Last are not used.
enum cmcEvCode : uint8_t {
    EV_OwnerClosed = 1,         // value: the closing sheet's grid (cmcEvValue of the pointer)
    EV_RefreshCommands = 2,     // command states changed
    EV_ShowAbout = 3,           // show the About box
    EV_StatusText = 4,          // object: text colour, value: background colour, payload: text ("" clears)
    EV_OpenDebugWin = 5,        // open the free debug text window
    EV_OpenEeDebugWin = 6,      // open the raw-image debug window
    EV_DebugCompare = 7,        // open the debug compare window
    EV_SetCompare = 8,          // reference image := working image
    EV_RefreshMenu = 9,         // refresh menu item states
    EV_ClearMenuItem = 10,      // value: cell identifier
    EV_BuildMenuItem = 11,      // object: context cell, value: cell identifier, payload: popup name
    EV_AskPopupCell = 12,       // query; object: popup owner or null; answer: a copy of the current cell
    EV_RedrawAll = 13,          // every visible sheet cell except the empty cell identifier
    EV_RedrawCategory = 14,     // value: category
    EV_RedrawCellId = 15,       // value: cell identifier
    EV_RedrawIndex = 16,        // value: index
    EV_RedrawIndexUpTo = 17,    // value: index
    EV_RedrawIndexFrom = 18,    // value: index
    EV_CellChanged = 19,        // payload: {category, cell identifier, index} as three ints
    EV_RefreshToolBar = 20,     // refresh tool-bar buttons
    EV_CommitEdits = 21,        // commit in-place editors and close drop-downs
    EV_DebugText = 22,          // payload: text
    EV_EeDebugRedraw = 23,      // redraw the raw-image debug window
    EV_EeDebugGoTo = 24,        // value: address
    EV_ImageChanged = 25,       // the working image was replaced or changed as a whole
    EV_AskBank = 28,            // query; the open bank sheet answers with its bank number
    EV_RefreshBankHeader = 29,  // rewrite the bank sheet's header
    EV_AddBankRow = 30,         // add a row to the bank sheet
    EV_RemoveBankRow = 31,      // remove the bank sheet's last row
    EV_RefreshBankImages = 32,  // refresh the bank node images of the main tree
    EV_BankLabel = 33,          // value: bank, payload: label text
    EV_BankLabelsFrom = 34,     // object: first bank, value: last bank; one bank per tick
    EV_Last = EV_BankLabelsFrom,
};
