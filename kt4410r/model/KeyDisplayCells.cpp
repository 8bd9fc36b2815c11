// The radio's programmable keys for its three key sets, and the display and
// key-handling settings beside them.
#include "core/cmcEeprom.h"
#include "model/CodeConverters.h"
#include "model/ImageBits.h"
#include "model/ListConverters.h"
#include "model/SegText.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <string>

namespace {

using addr::kConvKeys;
using addr::kConvOptionKey;
using addr::kCorvalinkKeys;
using addr::kCorvalinkOptionKey;
using addr::kDigitalKeys;
// FollowOptionKey sets the option key's flag for any key byte other than this code and clears it
// for this one.
constexpr int kNoFunction = 69;
constexpr int kOpeningText = addr::kOpeningText;
constexpr int kOpeningTextLength = addr::kDisplayTextLength;

// The option key's flag bit follows its key byte.
void FollowOptionKey(cmcEeprom& image, int keyAddress, int flagBit)
{
    // The key byte is read back from the image, so callers must store the new code before calling
    // this, or the flag follows the old code.
    SetBit(image, {addr::kOptionKeyFlags.address, flagBit}, image.GetByte(keyAddress) != kNoFunction);
}

// Reads the key code byte and lets KeyFunctionConv edit it. The byte is written back only when the
// converter reports a change and the request is not just rendering. For the option key the flag
// bit is then brought in line with the new code.
void KeyFunctionCell(indCellRequest& r, int address, bool optionKey)
{
    cmcEeprom& image = r.Image();
    uint8_t code = image.GetByte(address);
    // A nonzero converter result means the code changed; the converter may also add bits to
    // r.flags.
    if (KeyFunctionConv(r.Conv(), r.c, code, optionKey, &r.flags) != 0 && !r.Rendering()) {
        image.SetByte(address, code);
        if (optionKey) {
            FollowOptionKey(image, address, addr::kConvOptionKeyBit);
        }
    }
}

// Cell identifiers are taken as the RightUp cell plus k, and addresses as each set's base plus k.
// Both must therefore run in the same key order.
void RegisterKeys(indCellTable& t)
{
    for (int k = 0; k < addr::kKeysPerSet; ++k) {
        // Conventional keys go through KeyFunctionCell, while the Corvalink and digital sets are
        // plain list cells over whole bytes.
        t.AddHandler(CL_KDisp_Key_Conv_RightUp + k,
                     [address = kConvKeys + k](indCellRequest& r) { KeyFunctionCell(r, address, false); });
        t.AddRecipe(CL_KDisp_Key_CvLk_RightUp + k, ListCell(WholeByte(kCorvalinkKeys + k), "GI_Sheet_Sel_KDisp_Key_CvLk"));
        t.AddRecipe(CL_KDisp_Key_Dig_RightUp + k,
                    ListCell(WholeByte(kDigitalKeys + k), "GI_Sheet_Sel_Keys_Conv_DPmr446Dig"));
    }
    t.AddHandler(CL_KDisp_Key_Conv_Opf1, [](indCellRequest& r) { KeyFunctionCell(r, kConvOptionKey, true); });
    t.AddHandler(CL_KDisp_Key_CvLk_Opf1, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        // Same order as KeyFunctionCell but with an ordinary list converter: the byte is stored
        // before FollowOptionKey so the flag follows the new code.
        int code = image.GetByte(kCorvalinkOptionKey);
        if (ListConv(r.Conv(), r.c, code, "GI_Sheet_Sel_KDisp_Key_CvLk_Ext_Emer", Flex0) != 0 && !r.Rendering()) {
            image.SetByte(kCorvalinkOptionKey, static_cast<uint8_t>(code));
            FollowOptionKey(image, kCorvalinkOptionKey, addr::kCorvalinkOptionKeyBit);
        }
    });
}

// Copies kOpeningTextLength raw bytes from kOpeningText, one char per byte, with no decoding.
std::string OpeningText(const cmcEeprom& image)
{
    std::string text(kOpeningTextLength, ' ');
    for (int i = 0; i < kOpeningTextLength; ++i) {
        text[static_cast<size_t>(i)] = static_cast<char>(image.GetByte(kOpeningText + i));
    }
    return text;
}

void RegisterDisplay(indCellTable& t)
{
    // The ten-key mode is split over two bytes.
    t.AddHandler(CL_KDisp_Tenkey_Select, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        // Example: high bit set and low bit clear give value 2. On a change the two bits are
        // written back from bits 1 and 0 of the chosen value.
        int value = (GetBit(image, addr::kTenKeyHigh) ? 2 : 0) | (GetBit(image, addr::kTenKeyLow) ? 1 : 0);
        // Model type 2 gets the full list; every other model type uses the _Normal list.
        const char* list = r.modelType == 2 ? "GI_Sheet_Sel_KDisp_Tenkey" : "GI_Sheet_Sel_KDisp_Tenkey_Normal";
        if (ListConv(r.Conv(), r.c, value, list, Flex0) != 0 && !r.Rendering()) {
            SetBit(image, addr::kTenKeyHigh, (value & 2) != 0);
            SetBit(image, addr::kTenKeyLow, (value & 1) != 0);
        }
    });
    t.AddRecipe(CL_KDisp_HangAct_Moni, ListCell(addr::kHangMonitor, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_KDisp_HangAct_Scan, ListCell(addr::kHangScan, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_KDisp_HangAct_PrioA, ListCell(addr::kHangPriorityA, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddHandler(CL_KDisp_OpeningText, [](indCellRequest& r) {
        RunSegTextField(r, kOpeningText, kOpeningTextLength);
        // Raised on every request, whether or not the text changed. The opening-beep cell below
        // reads this text.
        r.flags |= indCellRequest::kFlagEverything;
    });
    t.AddHandler(CL_KDisp_OpeningBeep, [](indCellRequest& r) {
        // The beep cell is greyed when the opening text is all spaces, but its recipe still runs,
        // so its value is still shown.
        if (IsAllSpaces(OpeningText(r.Image()), kOpeningTextLength)) {
            r.Grey();
        }
        indCellTable::RunRecipe(ListCell(addr::kOpeningBeep, "GI_Sheet_Sel_KDisp_Opening_Beep"), r);
    });
    // The list counts in twos over the 2-bit field in bits 3-4.
    t.AddHandler(CL_KDisp_RotarySel, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        // Example: a field value of 1 is shown as list value 2, and a chosen list value of 4 is
        // stored back as 2 by the shift.
        int value = GetBits(image, addr::kRotarySelector) * 2;
        if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_KDisp_Rotary", Flex0) != 0 && !r.Rendering()) {
            SetBits(image, addr::kRotarySelector, value >> 1);
        }
    });
    t.AddRecipe(CL_KDisp_ScrollTimer, TimerByteCell(WholeByte(42230), 10, true));
    t.AddRecipe(CL_KDisp_RfPoSel, ListCell({40449, 2, 1}, "GI_Sheet_Sel_KDisp_RfPwr"));
    t.AddRecipe(CL_KDisp_MrCode, ListCell(addr::kMrCode, "GI_Sheet_Sel_MrCode"));
    t.AddRecipe(CL_KDisp_PwrSW, ListCell({40448, 4, 1}, "GI_Sheet_Sel_Misc_Enable_I"));
    t.AddRecipe(CL_KDisp_PrioA_SwOn, ListCell({40447, 1, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_KDisp_PrioA_ClearDown, ListCell(addr::kPriorityAClearedOnDown, "GI_Sheet_Sel_Misc_Enable3"));
}

}  // namespace

void RegisterKeyDisplayCells(indCellTable& t)
{
    RegisterKeys(t);
    RegisterDisplay(t);
}
