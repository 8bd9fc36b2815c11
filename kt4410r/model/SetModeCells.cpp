// The radio's set mode: item titles, item values, which items the user may
// change, and the titles of the item values.
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <array>
#include <utility>

namespace {

constexpr int kBeepByte = addr::kSetModeBeep;
constexpr int kAfMinLevelByte = addr::kSetModeAfMinimum;
constexpr int kUserEnableField = 40428;  // two bytes, bit 0 = the top bit of the first

void RegisterTitles(indCellTable& t)
{
    // Item titles are 4 characters, value titles 3, each in an 8-byte slot.
    constexpr std::array<int, 13> itemTitles = {CL_TSetM_Backlight, CL_TSetM_BeepOn,   CL_TSetM_BeepLev,
                                                CL_TSetM_SqlLev,    CL_TSetM_MicGain,  CL_TSetM_BATVDisp,
                                                CL_TSetM_SigMoni,   CL_TSetM_Ringer,   CL_TSetM_Ringer2,
                                                CL_TSetM_RingerTimer, CL_TSetM_RingerLev, CL_TSetM_CodeDisp,
                                                CL_TSetM_Psave};
    for (size_t i = 0; i < itemTitles.size(); ++i) {
        // Item title i sits at 44258 + 8i, so the third one, the beep level title, is at 44274.
        t.AddHandler(itemTitles[i], SegTextField(44258 + 8 * static_cast<int>(i), 4));
    }
    // Relies on the value-title IDs running without gaps from CL_TSetI_OFF to CL_TSetI_Both; the
    // first one sits at 44386.
    for (int id = CL_TSetI_OFF; id <= CL_TSetI_Both; ++id) {
        t.AddHandler(id, SegTextField(44386 + 8 * (id - CL_TSetI_OFF), 3));
    }
    // The BER display has no stored text: its title and its value both show "----".
    t.AddHandler(CL_TSetM_BERDisp, FixedText("----"));
    t.AddHandler(CL_SetM_BERDisp, FixedText("----"));
}

void RegisterValues(indCellTable& t)
{
    // Fields are {address, low bit, width}. Byte 318 holds the backlight in its low nibble and the
    // code display at bit 4. Byte 319 holds power save (bits 0-1), signal monitor (2), lone worker
    // (3) and battery display (6).
    t.AddRecipe(CL_SetM_Backlight, ListCell({318, 0, 4}, "GI_Sheet_Sel_SetM_Backlight"));
    t.AddRecipe(CL_SetM_BeepOn, ListCell({kBeepByte, 7, 1}, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_SetM_SqlLev, NumberCell(WholeByte(addr::kSetModeSquelch), 0, 255));
    t.AddRecipe(CL_SetM_MicGain, ListCell(WholeByte(addr::kSetModeMicGain), "GI_Sheet_Sel_SetM_MicGain"));
    t.AddRecipe(CL_SetM_BATVDisp, ListCell({319, 6, 1}, "GI_Sheet_Sel_Misc_OnOff"));
    t.AddRecipe(CL_SetM_SigMoni, ListCell({319, 2, 1}, "GI_Sheet_Sel_Misc_OnOff_I"));
    t.AddRecipe(CL_SetM_Ringer, ListCell(WholeByte(308), "GI_Sheet_Sel_SetM_Ringer"));
    t.AddRecipe(CL_SetM_Ringer2, ListCell(WholeByte(310), "GI_Sheet_Sel_SetM_RingerOff"));
    t.AddRecipe(CL_SetM_RingerTimer, NumberCell(WholeByte(309), 0, 16));
    t.AddRecipe(CL_SetM_RingerLev, ListCell({311, 0, 4}, "GI_Sheet_Sel_SetM_RingLev"));
    t.AddRecipe(CL_SetM_CodeDisp, ListCell({318, 4, 1}, "GI_Sheet_Sel_SetM_CodeType"));
    t.AddRecipe(CL_SetM_Psave, ListCell({319, 0, 2}, "GI_Sheet_Sel_SetM_PowerSave"));
    t.AddRecipe(CL_SetM_LoneWorker, ListCell({319, 3, 1}, "GI_Sheet_Sel_Misc_OnOff"));

    // The beep level keeps its hundreds in bit 6 and the rest in the low nibble.
    t.AddHandler(CL_SetM_BeepLev, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        const int byte = image.GetByte(kBeepByte);
        // For example, 0x47 reads as 7 + 100 = 107.
        int value = (byte & 0x0F) + 100 * ((byte >> 6) & 1);
        // The image changes only when the list reports a new choice and the request is not just
        // rendering.
        if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_SetM_BeepLev", Flex0) != 0 && !r.Rendering()) {
            // ~0x4F clears bit 6 and the low nibble, keeping bit 7, which CL_SetM_BeepOn uses, and
            // bits 4-5.
            const int kept = image.GetByte(kBeepByte) & ~0x4F;
            // Writing 107 sets bit 6 and stores 7 in the low nibble. Only the low four bits of
            // value % 100 are kept.
            image.SetByte(kBeepByte, static_cast<uint8_t>(kept | ((value / 100) & 1) << 6 | (value % 100 & 0x0F)));
        }
    });
    // Any non-zero byte counts as on; a choice writes the whole byte.
    t.AddHandler(CL_SetM_AFMinLev, [](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        // A stored 5 shows as on. Choosing on stores 1, and choosing off stores 0.
        int value = image.GetByte(kAfMinLevelByte) != 0 ? 1 : 0;
        if (ListConv(r.Conv(), r.c, value, "GI_Sheet_Sel_Misc_OnOff", Flex0) != 0 && !r.Rendering()) {
            image.SetByte(kAfMinLevelByte, static_cast<uint8_t>(value != 0 ? 1 : 0));
        }
    });
}

void RegisterUserEnables(indCellTable& t)
{
    constexpr std::array<std::pair<int, int>, 15> enableBits = {{
        {CL_USetM_Backlight, 0}, {CL_USetM_BeepOn, 1},      {CL_USetM_BeepLev, 5},     {CL_USetM_SqlLev, 2},
        {CL_USetM_MicGain, 3},   {CL_USetM_BATVDisp, 4},    {CL_USetM_BERDisp, 6},     {CL_USetM_SigMoni, 7},
        {CL_USetM_Ringer, 8},    {CL_USetM_Ringer2, 12},    {CL_USetM_RingerTimer, 9}, {CL_USetM_RingerLev, 13},
        {CL_USetM_CodeDisp, 10}, {CL_USetM_Psave, 11},      {CL_USetM_LoneWorker, 14},
    }};
    for (const auto& [id, bit] : enableBits) {
        // Each handler captures its own bit number.
        t.AddHandler(id, [bit = bit](indCellRequest& r) {
            cmcEeprom& image = r.Image();
            std::array<uint8_t, 2> field{};
            // Both bytes are read and written back together, so changing one flag keeps all the
            // other bits of the field.
            image.ReadBlock(kUserEnableField, field.data(), 2);
            if (BitFlagConv(r.Conv(), r.c, field, bit) != 0 && !r.Rendering()) {
                image.WriteBlock(kUserEnableField, field.data(), 2);
            }
        });
    }
}

}  // namespace

void RegisterSetModeCells(indCellTable& t)
{
    RegisterTitles(t);
    RegisterValues(t);
    RegisterUserEnables(t);
}
