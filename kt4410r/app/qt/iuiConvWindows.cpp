#include "app/qt/iuiConvWindows.h"

#include "app/qt/indFlector.h"

void iuiConvWindows::OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                                     int bank, int currentRow)
{
    new indFlector(owner, dropDownCell, currentRow, windows_, sheets_, image_, std::string(listName), "C", bank);
}
