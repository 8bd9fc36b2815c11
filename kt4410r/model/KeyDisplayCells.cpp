// The radio's programmable keys for its three key sets, and the display and
// key-handling settings beside them.
#include "core/cmcEeprom.h"
#include "model/CodeConverters.h"
#include "model/ListConverters.h"
#include "model/SegText.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <string>

namespace {

constexpr int kConvKeys = 35456;
constexpr int kCorvalinkKeys = 35464;
constexpr int kDigitalKeys = 35472;
constexpr int kConvOptionKey = 35480;
constexpr int kCorvalinkOptionKey = 35481;
// Bits 7 and 6 tell whether the two option keys do anything.
constexpr int kOptionKeyFlags = 40521;
constexpr int kNoFunction = 69;
constexpr int kOpeningText = 41710;
constexpr int kOpeningTextLength = 8;
constexpr int kRotaryByte = 40449;

void SetImageBit(cmcEeprom& image, int address, int bit, bool on)
{
    const int byte = image.GetByte(address);
    image.SetByte(address, static_cast<uint8_t>(on ? (byte | (1 << bit)) : (byte & ~(1 << bit))));
}

// The option key's flag bit follows its key byte.
void FollowOptionKey(cmcEeprom& image, int keyAddress, int flagBit)
{
    SetImageBit(image, kOptionKeyFlags, flagBit, image.GetByte(keyAddress) != kNoFunction);
}

void KeyFunctionCell(indCellRequest& r, int address, bool optionKey)
{
    cmcEeprom& image = r.Image();
    uint8_t code = image.GetByte(address);
    if (KeyFunctionConv(r.Conv(), r.c, code, optionKey, &r.flags) != 0 && !r.Rendering()) {
        image.SetByte(address, code);
        if (optionKey) {
            FollowOptionKey(image, address, 7);
        }
    }
}

void RegisterKeys(indCellTable& t)
{
    constexpr int keysPerSet = 8;
    for (int k = 0; k < keysPerSet; ++k) {
        t.AddHandler(CL_KDisp_Key_Conv_RightUp + k,
                     [address = kConvKeys + k](indCellRequest& r) { KeyFunctionCell(r, address, false); });
        t.AddRecipe(CL_KDisp_Key_CvLk_RightUp + k, ListCell({kCorvalinkKeys + k}, "GI_Sheet_Sel_KDisp_Key_CvLk"));
        t.AddRecipe(CL_KDisp_Key_Dig_RightUp + k,
                    ListCell({kDigitalKeys + k}, "GI_Sheet_Sel_Keys_Conv_DPmr446Dig"));
    }
    t.AddHandler(CL_KDisp_Key_Conv_Opf1, [](indCellRequest& r) { KeyFunctionCell(r, kConvOptionKey, true); });
    t.AddHandler(CL_KDisp_Key_CvLk_Opf1, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        int code = image.GetByte(kCorvalinkOptionKey);
        if (ListConv(r.Conv(), r.c, code, "GI_Sheet_Sel_KDisp_Key_CvLk_Ext_Emer", Flex0) != 0 && !r.Rendering()) {
            image.SetByte(kCorvalinkOptionKey, static_cast<uint8_t>(code));
            FollowOptionKey(image, kCorvalinkOptionKey, 6);
        }
    });
}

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
    // The ten-key mode is split over two bytes: bit 1 in 40510 bit 3, bit 0 in
    // 40446 bit 4.
    t.AddHandler(CL_KDisp_Tenkey_Select, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        int value = ((image.GetByte(40510) >> 3) & 1) << 1 | ((image.GetByte(40446) >> 4) & 1);
        const char* list = r.modelType == 2 ? "GI_Sheet_Sel_KDisp_Tenkey" : "GI_Sheet_Sel_KDisp_Tenkey_Normal";
        if (ListConv(r.Conv(), r.c, value, list, Flex0) != 0 && !r.Rendering()) {
            SetImageBit(image, 40510, 3, (value & 2) != 0);
            SetImageBit(image, 40446, 4, (value & 1) != 0);
        }
    });
    t.AddRecipe(CL_KDisp_HangAct_Moni, ListCell({40451, 7, 1}, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_KDisp_HangAct_Scan, ListCell({40451, 5, 1}, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_KDisp_HangAct_PrioA, ListCell({40451, 6, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddHandler(CL_KDisp_OpeningText, [](indCellRequest& r) {
        RunSegTextField(r, kOpeningText, kOpeningTextLength);
        r.flags |= indCellRequest::kFlagEverything;
    });
    t.AddHandler(CL_KDisp_OpeningBeep, [](indCellRequest& r) {
        if (IsAllSpaces(OpeningText(r.Image()), kOpeningTextLength)) {
            r.Grey();
        }
        indCellTable::RunRecipe(ListCell({40444, 6, 2}, "GI_Sheet_Sel_KDisp_Opening_Beep"), r);
    });
    // The list counts in twos over the 2-bit field in bits 3-4.
    t.AddHandler(CL_KDisp_RotarySel, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        const int byte = image.GetByte(kRotaryByte);
        int value = ((byte >> 3) & 3) * 2;
        if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_KDisp_Rotary", Flex0) != 0 && !r.Rendering()) {
            image.SetByte(kRotaryByte, static_cast<uint8_t>((byte & ~0x18) | ((value >> 1) & 3) << 3));
        }
    });
    t.AddRecipe(CL_KDisp_ScrollTimer, TimerByteCell({42230}, 10, true));
    t.AddRecipe(CL_KDisp_RfPoSel, ListCell({kRotaryByte, 2, 1}, "GI_Sheet_Sel_KDisp_RfPwr"));
    t.AddRecipe(CL_KDisp_MrCode, ListCell({40445, 0, 2}, "GI_Sheet_Sel_MrCode"));
    t.AddRecipe(CL_KDisp_PwrSW, ListCell({40448, 4, 1}, "GI_Sheet_Sel_Misc_Enable_I"));
    t.AddRecipe(CL_KDisp_PrioA_SwOn, ListCell({40447, 1, 1}, "GI_Sheet_Sel_Misc_Enable3"));
    t.AddRecipe(CL_KDisp_PrioA_ClearDown, ListCell({40448, 7, 1}, "GI_Sheet_Sel_Misc_Enable3"));
}

}  // namespace

void RegisterKeyDisplayCells(indCellTable& t)
{
    RegisterKeys(t);
    RegisterDisplay(t);
}
