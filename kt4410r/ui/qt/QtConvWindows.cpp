#include "ui/qt/QtConvWindows.h"

#include "core/cmcCellCapsule.h"
#include "model/ImageLayout.h"
#include "ui/qt/cuiFBitsR.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiSegEdit.h"

#include <string>
#include <vector>

void QtConvWindows::OpenList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                             int currentRow)
{
    new cuiFlector(owner, dropDownCell, currentRow, env_, std::string(listName));
}

void QtConvWindows::OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                                    int bank, int currentRow)
{
    // Rows are channels counted from the bank's first one, so rows past the
    // bank's size would name channels of the banks after it.
    const int channels = env_.image != nullptr ? BankSize(*env_.image, bank) : -1;
    new cuiFlector(owner, dropDownCell, currentRow, env_, std::string(listName), channels);
}

int QtConvWindows::BitFieldShift(int lo, int hi)
{
    const int n = hi - lo + 1;
    return n > 8 ? 26 - n : 18;
}

void QtConvWindows::OpenBitField(const cmcCellCapsule& owner, int value, int lo, int hi, int headingKind,
                                 std::string_view)
{
    const int n = hi - lo + 1;
    if (n <= 0 || n > 16) {
        return;
    }
    const int shift = BitFieldShift(lo, hi);
    cuiFBitsR::Setup setup;
    setup.value = value << shift;
    setup.firstBit = lo;
    setup.lastBit = hi;
    setup.headingKind = headingKind;
    setup.resultShift = shift;
    new cuiFBitsR(owner, env_, setup);
}

void QtConvWindows::OpenSegTextEditor(const cmcCellCapsule& owner, int fieldLength,
                                      std::span<const uint8_t> userTable, std::span<const uint8_t> text)
{
    // Enter opens the editor on the whole text, selected, so that typing
    // replaces it; a typed character opens it holding that character.
    const bool selectAll = owner.command == cmcCellCapsule::kExecute || owner.command == cmcCellCapsule::kStepBack ||
                           owner.command == cmcCellCapsule::kDoubleClick;
    new cuiFSegText(owner, env_, std::vector<uint8_t>(text.begin(), text.end()), selectAll, fieldLength,
                    std::vector<uint8_t>(userTable.begin(), userTable.end()));
}

void QtConvWindows::OpenCharEditor(const cmcCellCapsule& owner, int pattern)
{
    new cuiSegEdit(owner, env_, pattern);
}
