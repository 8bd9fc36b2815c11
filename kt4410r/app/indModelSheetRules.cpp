/*
 * Answers sheet questions from the image alone. CommonCondition matches a directive's prefix to a
 * test on the model type or on a unit bit. BankFromParam turns a "Bank n" parameter into a bank
 * index. BankName and IsTrunkingBank read one bank's stored name and trunking setting. BankTitle
 * and BankHeader join these with lines from the text source, so an invalid bank gives an empty
 * name and no trunking text.
 */
#include "app/indModelSheetRules.h"

#include "core/cmcEeprom.h"
#include "core/cmcTextSource.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"
#include "model/SegText.h"

#include <array>
#include <cstdio>

namespace {

bool Starts(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // rather than throwing.
    return text.substr(0, prefix.size()) == prefix;
}

bool ValidBank(int bank)
{
    return bank >= 0 && bank < kBankCount;
}

std::string TrunkingText(cmcTextSource& texts, const cmcEeprom& image, int bank)
{
    return indModelSheetRules::IsTrunkingBank(image, bank) ? texts.GetLine("GI_AppInd_MchSheet_Printer_Corvalink", 0)
                                                           : std::string();
}

}  // namespace

std::optional<bool> indModelSheetRules::CommonCondition(std::string_view directive, int modelType,
                                                        const cmcEeprom& image)
{
    if (Starts(directive, "Only_Pmr")) {
        // Type 2 counts as both PMR and QROS, so "Only_Pmr" and "Only_QROS" both hold for it; type
        // 3 passes none of Only_Pmr, Only_Lmr or Only_QROS.
        return modelType == 1 || modelType == 2;
    }
    if (Starts(directive, "Only_Lmr")) {
        return modelType == 0;
    }
    if (Starts(directive, "Only_QROS")) {
        return modelType == 2;
    }
    if (Starts(directive, "Only_notQROS")) {
        return modelType != 2;
    }
    if (Starts(directive, "Only_notDPmr446")) {
        return modelType != 3;
    }
    if (Starts(directive, "Only_SACC")) {
        // The unit bit counts only when the image reports its address valid; otherwise the
        // condition is false.
        return image.IsValid(addr::kSaccUnit.address) && GetBit(image, addr::kSaccUnit);
    }
    if (Starts(directive, "Only_EACC")) {
        return image.IsValid(addr::kEaccUnit.address) && GetBit(image, addr::kEaccUnit);
    }
    return std::nullopt;
}

int indModelSheetRules::BankFromParam(std::string_view param, int current)
{
    const size_t blank = param.find(' ');
    // A parameter of just "Bank" has no blank and keeps current; only the text up to the first
    // comma after the blank is parsed, so "Bank 3,x" gives 3.
    if (param.substr(0, blank) != "Bank" || blank == std::string_view::npos) {
        return current;
    }
    std::string_view item = param.substr(blank + 1);
    item = item.substr(0, item.find(','));
    if (item.empty()) {
        return current;
    }
    int bank = 0;
    for (char c : item) {
        // Stops once the value already exceeds kBankCount, so a long digit run cannot overflow;
        // "Bank 07" gives 7, while "Bank 12" and "Bank 3x" keep current.
        if (c < '0' || c > '9' || bank > kBankCount) {
            return current;
        }
        bank = bank * 10 + (c - '0');
    }
    return ValidBank(bank) ? bank : current;
}

std::string indModelSheetRules::BankName(const cmcEeprom& image, int bank)
{
    if (!ValidBank(bank)) {
        return {};
    }
    std::array<uint8_t, 8> bytes{};
    const int address = area::kBankNames.At(bank);
    // A short image gives an empty name instead of reading past its end.
    if (address + static_cast<int>(bytes.size()) > image.Size()) {
        return {};
    }
    image.ReadBlock(address, bytes.data(), static_cast<int>(bytes.size()));
    std::string text = SegBytesToText(bytes);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) {
            c = '*';
        }
    }
    return text;
}

bool indModelSheetRules::IsTrunkingBank(const cmcEeprom& image, int bank)
{
    return ValidBank(bank) && GetBankCorvalink(image, bank) != 0;
}

std::string indModelSheetRules::BankTitle(cmcTextSource& texts, const cmcEeprom& image, int bank)
{
    char line[256];
    // The bank is shown one-based; with no trunking text the line ends in a blank, and snprintf
    // truncates anything past the buffer.
    std::snprintf(line, sizeof line, "%s %d: %s %s", texts.GetLine("GI_AppInd_MchSheet_Printer_Head", 0).c_str(),
                  bank + 1, BankName(image, bank).c_str(), TrunkingText(texts, image, bank).c_str());
    return line;
}

std::string indModelSheetRules::BankHeader(cmcTextSource& texts, const cmcEeprom& image, int bank,
                                           std::string_view title)
{
    char line[320];
    // The free count is kMaxChannels minus all channels in use: with 100 channels used it reads
    // "(Left CH - 28)".
    std::snprintf(line, sizeof line, "%s %d: %s %s (Left CH - %d)", std::string(title).c_str(), bank + 1,
                  BankName(image, bank).c_str(), TrunkingText(texts, image, bank).c_str(),
                  kMaxChannels - TotalChannels(image));
    return line;
}
