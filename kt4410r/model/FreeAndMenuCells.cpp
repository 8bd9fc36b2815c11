// The free cells (captions and numbers of drop-down rows) and the menu and
// command cells, which act on Enter and otherwise only set their state.
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcRecent.h"
#include "core/cmcTextSource.h"
#include "model/ConvEnv.h"
#include "model/ImageLayout.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"
#include "model/indFrameCommands.h"

#include <cstdio>
#include <string>

namespace {

void Caption(indCellRequest& r)
{
    r.SetOutput(r.c.cell->Caption());
}

void RowNumber(indCellRequest& r)
{
    char text[24];
    // A one-based row number padded to at least three characters, so 7 shows as "  7".
    std::snprintf(text, sizeof text, "%3lld", r.NumberFromOne());
    r.SetOutput(text);
}

// Marks the rows of a drop-down list opened on a channel cell of a Qros PMR
// channel that has its Qros bit set: the choices that do not suit such a
// channel.
void MarkedRow(indCellRequest& r)
{
    // The caption always comes first; marking only adds a warning or error state on top of it.
    Caption(r);
    const cmcCellCapsule* owner = r.c.parent;
    // Only model type 2 is affected, matching the CL_Model_QrosPmr registration below, and only
    // when the list was opened from a cell of category CT_Mch.
    if (r.modelType != 2 || owner == nullptr || owner->cell == nullptr || owner->cell->category != CT_Mch) {
        return;
    }
    // The owner cell's index selects the channel record; bit 0x01 of its signalling byte is the
    // one tested here.
    datCh channel(r.Conv().image);
    channel.Read(LK_ChannelQros, owner->cell->index);
    if ((channel.signalling & 0x01) == 0) {
        return;
    }
    // The row's position in the list decides the mark. Mute warns on row 0, monitor warns on rows
    // other than 6 and 7, and select, call and PTT mark every row but the allowed one as an error.
    const int entry = r.index;
    switch (owner->cell->cellId) {
    case CL_Mch_CH_Mute:
        if (entry == 0) {
            r.SetWarning();
        }
        break;
    case CL_Mch_Moni_Pmr:
        if (entry != 6 && entry != 7) {
            r.SetWarning();
        }
        break;
    case CL_Mch_Sel_Pmr:
        if (entry != 1) {
            r.SetError();
        }
        break;
    case CL_Mch_Call_Pmr:
    case CL_Mch_PTT_Pmr:
        if (entry != 0) {
            r.SetError();
        }
        break;
    default:
        break;
    }
}

// A menu cell: state on every request, the action on Enter with a frame.
void Menu(indCellTable& t, int id, void (*action)(indCellRequest&, indFrameCommands&),
          void (*state)(indCellRequest&) = nullptr)
{
    // state runs on every request, so check marks and disabled states refresh without Enter;
    // action runs only on Execute, and only when a frame exists.
    t.AddHandler(id, [action, state](indCellRequest& r) {
        if (state != nullptr) {
            state(r);
        }
        if (r.Execute() && action != nullptr && r.Frame() != nullptr) {
            action(r, *r.Frame());
        }
    });
}

void SaveAction(indCellRequest&, indFrameCommands& f)
{
    // A file without a name goes through Save As; otherwise it is saved over its current path.
    if (f.IsUntitled()) {
        f.FileSaveAs();
    } else {
        f.SaveFile(f.FilePath());
    }
}

void PrintCurrentState(indCellRequest& r)
{
    if (r.Frame() == nullptr || !r.Frame()->CanPrintCurrent()) {
        r.SetState(cmcCellObj::kDisabled);
    }
}

bool RecentEntryEmpty(indCellRequest& r)
{
    cmcRecent* recent = r.ctx.recent;
    // A slot is empty when there is no recent list, the index is out of range, or the entry's text
    // is empty.
    return recent == nullptr || r.index < 0 || r.index >= recent->Count() || recent->Entry(r.index).empty();
}

void RecentState(indCellRequest& r)
{
    if (RecentEntryEmpty(r)) {
        // An empty first slot stays visible but disabled, so the menu still shows one item; later
        // empty slots are also hidden.
        r.SetState(r.index == 0 ? cmcCellObj::kDisabled : cmcCellObj::kDisabled | cmcCellObj::kHidden);
        return;
    }
    const std::string folder = r.Frame() != nullptr ? r.Frame()->CurrentFolder() : std::string();
    // "&" plus the one-based slot number forms the item text, e.g. index 0 gives "&1 ", followed
    // by the display name. That name is built against the frame's current folder, or an empty
    // folder when there is no frame.
    const std::string text = "&" + std::to_string(r.index + 1) + " " + r.ctx.recent->DisplayName(r.index, folder);
    r.SetOutput(text);
    // The cell's caption is replaced as well, and the state tells the menu so.
    r.c.cell->SetCaption(text);
    r.SetState(cmcCellObj::kCaptionReplaced);
}

void RecentAction(indCellRequest& r, indFrameCommands& f)
{
    if (!RecentEntryEmpty(r)) {
        f.LoadFile(r.ctx.recent->Entry(r.index));
    }
}

// The Edit menu gets its placeholder item while it has none; once the item
// is there, refreshing the menu leaves it alone.
void EditTopState(indCellRequest& r)
{
    indFrameCommands* f = r.Frame();
    // The item is posted only when both a frame and an event bus exist.
    if (f != nullptr && f->MenuSubItemCount(CL_Menu_Edit_Top) == 0 && r.Conv().events != nullptr) {
        r.Conv().events->PostText(EV_BuildMenuItem, f->MainMenu(), CL_Menu_Edit_Top, "GI_PMenu_NoItem");
    }
}

void CheckedWhen(indCellRequest& r, bool on)
{
    // This only ever sets the check mark, never clears it; a cell left unchecked keeps whatever
    // state it had.
    if (on) {
        r.SetState(cmcCellObj::kChecked);
    }
}

indCellSettings* Settings(indCellRequest& r)
{
    return r.ctx.settings;
}

void ModelCell(indCellTable& t, int id, int type)
{
    // The item is checked when the current model type equals its own, and Enter asks the frame to
    // switch to it.
    t.AddHandler(id, [type](indCellRequest& r) {
        CheckedWhen(r, r.modelType == type);
        if (r.Execute() && r.Frame() != nullptr) {
            r.Frame()->ChangeModel(type);
        }
    });
}

}  // namespace

void RegisterFreeAndMenuCells(indCellTable& t)
{
    for (int id : {Flex0, Flex1, Flex2, FlexDtcs, FlexKeyOpt, FlexZoneSel, FlexCHSel, FlexScrmPort, FlexAdjCh}) {
        t.AddHandler(id, Caption);
    }
    t.AddHandler(FlexZoneSelNum, RowNumber);
    t.AddHandler(FlexCHSelNum, RowNumber);
    t.AddHandler(FlexMark, MarkedRow);

    // These lambdas capture nothing, so they convert to the plain function pointers that Menu
    // takes.
    Menu(t, CL_Menu_File_New, [](indCellRequest&, indFrameCommands& f) { f.FileNew(); });
    Menu(t, CL_Menu_File_Open, [](indCellRequest&, indFrameCommands& f) { f.FileOpen(); });
    Menu(t, CL_Menu_File_Save, SaveAction);
    Menu(t, CL_Menu_File_SaveAs, [](indCellRequest&, indFrameCommands& f) { f.FileSaveAs(); });
    Menu(t, CL_Menu_File_Print_Current, [](indCellRequest&, indFrameCommands& f) { f.StartPrint(0); },
         PrintCurrentState);
    Menu(t, CL_Menu_File_Print_All, [](indCellRequest&, indFrameCommands& f) { f.StartPrint(1); });
    Menu(t, CL_Menu_File_Recent, RecentAction, RecentState);
    Menu(t, CL_Menu_File_Exit, [](indCellRequest&, indFrameCommands& f) { f.CloseMainForm(); });
    Menu(t, CL_Menu_Edit_Top, nullptr, EditTopState);
    // The item's index is the font size setting itself: the matching item is checked, and Enter
    // stores its index and refreshes the view. Without settings the cell does nothing.
    t.AddHandler(CL_Menu_View_FontSize, [](indCellRequest& r) {
        indCellSettings* s = Settings(r);
        if (s == nullptr) {
            return;
        }
        CheckedWhen(r, r.index == s->fontSizePercent);
        if (r.Execute()) {
            s->fontSizePercent = r.index;
            if (r.Frame() != nullptr) {
                r.Frame()->RefreshView();
            }
        }
    });
    Menu(t, CL_Menu_View_ToolBar, [](indCellRequest&, indFrameCommands& f) { f.ToggleToolBar(); },
         [](indCellRequest& r) { CheckedWhen(r, r.Frame() != nullptr && r.Frame()->ToolBarVisible()); });
    // The port works the same way: the index is stored as comPort, and the commands are refreshed
    // through the event bus when one exists.
    t.AddHandler(CL_Menu_Port_Com, [](indCellRequest& r) {
        indCellSettings* s = Settings(r);
        if (s == nullptr) {
            return;
        }
        CheckedWhen(r, r.index == s->comPort);
        if (r.Execute()) {
            s->comPort = r.index;
            if (r.Conv().events != nullptr) {
                r.Conv().events->Send(EV_RefreshCommands, nullptr, 0);
            }
        }
    });
    // The USB item is checked for any comPort above 4, and Enter opens the port-number dialog.
    Menu(t, CL_Menu_Port_Usb, [](indCellRequest&, indFrameCommands& f) { f.ComNumberDialog(); },
         [](indCellRequest& r) { CheckedWhen(r, Settings(r) != nullptr && Settings(r)->comPort > 4); });
    t.AddHandler(CL_Menu_Port_SpeedHigh, [](indCellRequest& r) {
        indCellSettings* s = Settings(r);
        if (s == nullptr) {
            return;
        }
        CheckedWhen(r, r.index == s->highSpeed);
        if (r.Execute()) {
            s->highSpeed = r.index;
        }
    });
    Menu(t, CL_Menu_Clone_Read, [](indCellRequest&, indFrameCommands& f) { f.CloneRead(); });
    Menu(t, CL_Menu_Clone_Write, [](indCellRequest&, indFrameCommands& f) { f.CloneWrite(); });
    Menu(t, CL_Menu_Clone_Info, [](indCellRequest&, indFrameCommands& f) { f.CloneInfo(); });
    ModelCell(t, CL_Model_Lmr, 0);
    ModelCell(t, CL_Model_Pmr, 1);
    ModelCell(t, CL_Model_QrosPmr, 2);
    ModelCell(t, CL_Model_DPmr446, 3);
    t.AddHandler(CL_Help_About, [](indCellRequest& r) {
        if (r.Execute() && r.Conv().events != nullptr) {
            r.Conv().events->Post(EV_ShowAbout, nullptr, 0);
        }
    });
    Menu(t, CL_Help_Contents, [](indCellRequest& r, indFrameCommands& f) {
        // The help path is the program folder followed by the file name from the overlay entry
        // GI_Sys_MyHelpFile.
        f.ShowHelp(f.ProgramFolder() + r.Conv().texts.GetLine("GI_Sys_MyHelpFile", 0), 11, 0);
    });
    Menu(t, CallSheet, [](indCellRequest& r, indFrameCommands& f) {
        // A CallSheet cell without link text does nothing on Enter.
        if (r.c.cell->linkText) {
            f.OpenSheet(*r.c.cell->linkText);
        }
    });
}
