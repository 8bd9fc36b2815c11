#pragma once
#include <optional>
#include <string>
#include <string_view>

class cmcEeprom;
class cmcTextSource;

// What the model's sheets decide without a window: the model conditions of
// the common settings sheets, the bank a bank sheet shows and the texts of
// its title and header.
class indModelSheetRules {
public:
    static constexpr int kMaxChannels = 128;

    // Whether a model-condition directive holds; none when the directive is
    // not a model condition (the base sheet handles it then).
    static std::optional<bool> CommonCondition(std::string_view directive, int modelType, const cmcEeprom& image);
    // The bank a parameter "Bank n" names; current when the parameter names
    // none or a bank outside 0-7.
    static int BankFromParam(std::string_view param, int current);
    // The bank's 8-byte name as text, unprintable bytes as "*".
    static std::string BankName(const cmcEeprom& image, int bank);
    static bool IsTrunkingBank(const cmcEeprom& image, int bank);
    // The printed head: "<head> <bank + 1>: <name> <trunking text or nothing>".
    static std::string BankTitle(cmcTextSource& texts, const cmcEeprom& image, int bank);
    // The header shown over the sheet, with the channels still free.
    static std::string BankHeader(cmcTextSource& texts, const cmcEeprom& image, int bank, std::string_view title);
};
