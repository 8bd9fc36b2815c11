/*
 * Opens a bank's channel list in a flector over the owner cell. The flector's callback builds an
 * iuiSh_Mch for the given bank and sets its parameter to "C".
 */
#include "app/qt/iuiConvWindows.h"

#include "app/qt/iuiSh_Mch.h"
#include "ui/qt/cuiFlector.h"

void iuiConvWindows::OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                                     int bank, int currentRow)
{
    new cuiFlector(owner, windows_, [&](QWidget* parent, const cmcCellCapsule& shownFor) {
        auto* sheet = new iuiSh_Mch(parent, sheets_, image_, bank, &shownFor, dropDownCell, currentRow,
                                    std::string(listName));
        sheet->SetParam("C");
        return sheet;
    });
}
