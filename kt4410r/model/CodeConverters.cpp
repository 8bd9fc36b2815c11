/*
 * Converts between the text of a cell and code values held in caller variables or in the working
 * image: hexadecimal digits, single digits, nibble arrays, key assignments, ABC codes, DTMF and
 * five-tone codes. Most converters route their keys through CodeCellKeys and supply three lambdas:
 * one that renders the value, one that says which keys open the editor, and one that stores typed
 * text. KeyFunctionConv instead chains up to three drop-down lists. Each choice comes back in a
 * later request and is told apart by its list's flex id. The scrambler port and the high/low
 * option bits live in image bytes that several key codes share.
 */
#include "model/CodeConverters.h"

#include "core/cmcEeprom.h"
#include "core/cmcFCache.h"
#include "model/CellId.h"
#include "model/ConvEnv.h"
#include "model/ConvKeys.h"
#include "model/ConvWindows.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"
#include "model/ListConverters.h"
#include "model/NumberText.h"

#include <algorithm>
#include <cctype>

using namespace ConvKeys;

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Anything that is not a hexadecimal digit counts as 0. Callers filter their input first, so this
// should not happen.
int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return 0;
}

// Typed digits padded on the left with "0" to n characters or cut to n.
std::string TypedDigits(std::string_view input, size_t n, bool hexAllowed)
{
    // Padding and cutting both work on the kept text. With n=4, "12" becomes "0012", and "123456"
    // is cut at the right end to "1234".
    std::string kept = FilterText(input, hexAllowed ? "abcdefABCDEF" : "");
    if (kept.size() < n) {
        kept.insert(0, n - kept.size(), '0');
    }
    kept.resize(n);
    return kept;
}

// The key-options byte holds the high/low choice of options 11-13; options
// 21-23 have none.
constexpr int kKeyOptionByte = addr::kKeyOptions;
constexpr ImageField kScramblerPort = addr::kScramblerPort;

// Two key codes map to each option, and the scrambler key 'I' takes option 11-13 from ports 0-2.
// Port 3, any other port, and all other codes give 0, which means no option.
int OptionOfKey(int code, int port)
{
    switch (code) {
    case '0': case '3': return 11;
    case '1': case '4': return 12;
    case '2': case '5': return 13;
    case '6': case '9': return 21;
    case '7': case ':': return 22;
    case '8': case ';': return 23;
    case 'I': return port >= 0 && port <= 2 ? 11 + port : 0;
    default: return 0;
    }
}

int OptionBitNumber(int option)
{
    // Only options 11-13 have a bit in the key-options byte. Options 21-23 get -1, so reading them
    // gives 0 and writing them does nothing.
    return option >= 11 && option <= 13 ? option - 11 + addr::kKeyOptionChoiceFirstBit : -1;
}

int ReadOptionBit(const cmcEeprom* image, int option)
{
    const int bit = OptionBitNumber(option);
    // With no image, no bit for the option, or an unreadable byte, the option reads as low (0).
    if (image == nullptr || bit < 0 || !image->IsValid(kKeyOptionByte)) {
        return 0;
    }
    return GetBit(*image, {kKeyOptionByte, bit}) ? 1 : 0;
}

void WriteOptionBit(cmcEeprom* image, int option, int on)
{
    const int bit = OptionBitNumber(option);
    if (image == nullptr || bit < 0 || !image->IsValid(kKeyOptionByte)) {
        return;
    }
    SetBit(*image, {kKeyOptionByte, bit}, on != 0);
}

int ScramblerPort(const cmcEeprom* image)
{
    // An image without a readable port field reports port 0.
    return image != nullptr && image->IsValid(kScramblerPort.address) ? GetBits(*image, kScramblerPort) : 0;
}

void SetScramblerPort(cmcEeprom* image, int port)
{
    if (image != nullptr && image->IsValid(kScramblerPort.address)) {
        SetBits(*image, kScramblerPort, port);
    }
}

int RepeatDigit(const ConvEnv& env)
{
    // The repeat digit is the low nibble of the common code byte; it is 0 when there is no image
    // or the byte is unreadable.
    return env.image != nullptr && env.image->IsValid(addr::kCodeCommonByte) ? env.image->GetByte(addr::kCodeCommonByte) & 0x0F
                                                                        : 0;
}

// The key road of every code cell: typed text goes to `take`, which stores it
// and answers the converter's result; Enter, blank and backspace open the
// editor on the code as shown; a key that `opens` accepts opens it with that
// key. Whenever the cell is not being edited it shows `shown()`.
template <class Shown, class Opens, class Take>
int CodeCellKeys(cmcCellCapsule& c, Shown shown, Opens opens, Take take)
{
    // Only typed input can make the result non-zero, since only take stores. Opening the editor
    // answers 0.
    int result = 0;
    const int key = Key(c);
    if (IsTyped(c)) {
        result = take(c.input);
    } else if (key == kEnter || key == kBlank || key == kBackspace) {
        StartEditing(c, shown());
    } else if (opens(key)) {
        StartEditingWithKey(c, key);
    }
    // This runs after take, so a stored value is shown at once in its normalised form.
    if (!Editing(c)) {
        c.output = shown();
    }
    return result;
}

}  // namespace

int HexDigitsConv(cmcCellCapsule& c, int& value, int n, bool hexAllowed)
{
    // n is limited to 0-7 so that 4n bits fit in an int. For example, value 0x1A3 with n=4 shows
    // "01A3".
    n = n < 0 ? 0 : (n > 7 ? 7 : n);
    const auto shown = [&] {
        std::string text;
        for (int i = n - 1; i >= 0; --i) {
            text += kHex[(value >> (4 * i)) & 0xF];
        }
        return text;
    };
    return CodeCellKeys(c, shown, IsHexDigit, [&](std::string_view input) {
        int rebuilt = 0;
        // Digits are rebuilt most significant first. With n=3, typed "1a" becomes "01a", which is
        // 0x01A = 26.
        for (char ch : TypedDigits(input, static_cast<size_t>(n), hexAllowed)) {
            rebuilt = rebuilt * 16 + DigitValue(ch);
        }
        value = rebuilt;
        return 1;
    });
}

int HexDigitConv(cmcCellCapsule& c, int& value, bool fAllowed)
{
    // Values outside 0-15 show as an empty cell.
    const auto shown = [&] { return value >= 0 && value <= 15 ? std::string(1, kHex[value]) : std::string(); };
    const auto usable = [&](int k) { return IsHexDigit(k) && (fAllowed || (k != 'F' && k != 'f')); };
    return CodeCellKeys(c, shown, usable, [&](std::string_view input) {
        // Empty input stores nothing and answers 0. Otherwise only the first character counts, and
        // one that is not usable (such as F when it is refused) still answers 1 without changing
        // value.
        if (input.empty()) {
            return 0;
        }
        const int first = std::toupper(static_cast<unsigned char>(input[0]));
        if (usable(first)) {
            value = DigitValue(static_cast<char>(first));
        }
        return 1;
    });
}

int HexNibblesConv(cmcCellCapsule& c, std::span<uint8_t> digits, bool hexAllowed)
{
    // Only the low nibble of each byte is shown.
    const auto shown = [&] {
        std::string text;
        for (uint8_t d : digits) {
            text += kHex[d & 0xF];
        }
        return text;
    };
    // Decimal digits always open the editor; hexadecimal letters do so only when hexAllowed is
    // set.
    const auto usable = [&](int k) { return IsDigit(k) || (hexAllowed && IsHexDigit(k)); };
    return CodeCellKeys(c, shown, usable, [&](std::string_view input) {
        const std::string typed = TypedDigits(input, digits.size(), hexAllowed);
        for (size_t i = 0; i < digits.size(); ++i) {
            digits[i] = static_cast<uint8_t>(DigitValue(typed[i]));
        }
        return 1;
    });
}

std::string_view KeyListName(int modelType, bool emergencyKey)
{
    if (emergencyKey) {
        // Emergency keys have only two lists: one for model type 1 and one for every other type.
        return modelType == 1 ? "GI_Sheet_Sel_Keys_Conv_Pmr_Ext_Emer" : "GI_Sheet_Sel_Keys_Conv_Lmr_Ext_Emer";
    }
    switch (modelType) {
    case 1: return "GI_Sheet_Sel_Keys_Conv_Pmr";
    case 2: return "GI_Sheet_Sel_Keys_Conv_QrosPmr";
    case 3: return "GI_Sheet_Sel_Keys_Conv_DPmr446Ana";
    default: return "GI_Sheet_Sel_Keys_Conv_Lmr";
    }
}

int KeyFunctionConv(ConvEnv& env, cmcCellCapsule& c, uint8_t& keyCode, bool emergencyKey, int* resultFlags)
{
    constexpr int kRedrawEverything = 0x20;
    constexpr std::string_view kPortList = "GI_Sheet_Sel_KDisp_ScrmOpt_Port";
    constexpr std::string_view kHighLowList = "GI_Sheet_Sel_KDisp_KeyOpt_HL";
    const std::string_view list = KeyListName(env.modelType, emergencyKey);
    const auto option = [&] { return OptionOfKey(keyCode, ScramblerPort(env.image)); };
    int result = 0;
    // A choice in the key list is looked for first, then one in the port list, then one in the
    // high/low list. Each of these arrives in its own request.
    if (const cmcCellObj* chosen = ChosenIn(c, Flex0)) {
        keyCode = static_cast<uint8_t>(chosen->index);
        // The scrambler key opens the port list with the current port selected; other keys with an
        // option open the high/low list. A key with no option ends here with only the code stored.
        if (keyCode == 'I') {
            env.windows.OpenList(c, kPortList, FlexScrmPort, ScramblerPort(env.image));
            c.resultCode = cmcCellCapsule::kDropDownOpened;
        } else if (option() != 0) {
            env.windows.OpenList(c, kHighLowList, FlexKeyOpt, ReadOptionBit(env.image, option()));
            c.resultCode = cmcCellCapsule::kDropDownOpened;
        }
        result = 1;
    } else if (const cmcCellObj* port = ChosenIn(c, FlexScrmPort)) {
        // The port is stored before option() runs, so the high/low list opens on the option of the
        // new port.
        SetScramblerPort(env.image, port->index);
        env.windows.OpenList(c, kHighLowList, FlexKeyOpt, ReadOptionBit(env.image, option()));
        c.resultCode = cmcCellCapsule::kDropDownOpened;
    } else if (const cmcCellObj* highLow = ChosenIn(c, FlexKeyOpt)) {
        // The bit is shared by every key code that maps to the same option, so other keys' texts
        // change too. This is why the redraw flag is set.
        WriteOptionBit(env.image, option(), highLow->index);
        if (resultFlags != nullptr) {
            *resultFlags |= kRedrawEverything;
        }
        result = 1;
    } else {
        int code = keyCode;
        // ListConv gets an int copy of the code and writes it back truncated to a byte.
        result = ListConv(env, c, code, list, Flex0);
        keyCode = static_cast<uint8_t>(code);
    }
    if (!Editing(c)) {
        std::string text = env.lists.Text(list, Flex0, keyCode);
        const int opt = option();
        // For example, the scrambler key on port 1 gets option 12 and reads " OPT2", followed by "
        // /H" or " /L" from the option bit.
        if (keyCode == 'I' && opt != 0) {
            text += " OPT" + std::to_string(opt - 10);
        }
        // The scrambler key on port 3 has no option, so no high or low either.
        if (opt != 0) {
            text += ReadOptionBit(env.image, opt) != 0 ? " /H" : " /L";
        }
        c.output = text;
    }
    return result;
}

int AbcCodeConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName)
{
    const int key = Key(c);
    if (IsTyped(c)) {
        std::string typed = TrimmedCopy(c.input);
        // Text starting "of" or "OF" (as in "off") is taken as 0.
        if (typed.size() >= 2 && (typed[0] == 'o' || typed[0] == 'O') && (typed[1] == 'f' || typed[1] == 'F')) {
            typed = "0";
        }
        const std::string digits = FilterText(typed, "");
        // Input with no digits, or with a minus sign that is refused, stores nothing and answers
        // 0.
        if (digits.empty() || MinusSignRefused(typed, 0)) {
            return 0;
        }
        long long n = ReadScaled(digits, 0);
        // Typed numbers are clamped to 0-32, so "40" stores 32. A value of 0 is shown by its list
        // text rather than as a number.
        ClampValue(0LL, 32LL, n);
        value = static_cast<int>(n);
        c.output = value >= 1 && value <= 32 ? FormatInt(value) : env.lists.Text(listName, Flex0, value);
        return 1;
    }
    // Letters o and O open the editor too, so that "off" can be typed.
    if (OpensNumberEditor(key) || key == 'o' || key == 'O') {
        StartEditingWithKey(c, key);
        return 0;
    }
    const int result = ListConv(env, c, value, listName, Flex0);
    // The list handles every other key. Afterwards, values 1-32 show as plain numbers instead of
    // list text.
    if (!Editing(c) && value >= 1 && value <= 32) {
        c.output = FormatInt(value);
    }
    return result;
}

int DtmfCodeConv(cmcCellCapsule& c, std::span<uint8_t, 12> digits, uint8_t& length)
{
    constexpr char kDtmf[] = "0123456789ABCD*#";
    const auto shown = [&] {
        std::string text;
        // Two digits per byte, high nibble first, up to 24. For example, bytes 0x12 0xE0 with
        // length 3 show "12*".
        for (int i = 0; i < length && i < 24; ++i) {
            const uint8_t b = digits[static_cast<size_t>(i / 2)];
            text += kDtmf[i % 2 == 0 ? b >> 4 : b & 0xF];
        }
        return text;
    };
    const auto opens = [](int key) { return IsHexDigit(key) || key == '*' || key == '#'; };
    return CodeCellKeys(c, shown, opens, [&](std::string_view input) {
        // '*' is stored as 14 and '#' as 15. Digits past 24 are dropped. All 12 bytes are
        // replaced, and unused nibbles become 0.
        const std::string kept = FilterText(input, "abcdefABCDEF*#");
        std::array<uint8_t, 12> packed{};
        int n = 0;
        for (char ch : kept) {
            if (n == 24) {
                break;
            }
            const int d = ch == '*' ? 14 : (ch == '#' ? 15 : DigitValue(ch));
            packed[static_cast<size_t>(n / 2)] |= static_cast<uint8_t>(n % 2 == 0 ? d << 4 : d);
            ++n;
        }
        std::copy(packed.begin(), packed.end(), digits.begin());
        length = static_cast<uint8_t>(n);
        return 1;
    });
}

int FiveToneCodeConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t, 4> code, uint8_t& groupMask,
                     bool transmitCode)
{
    constexpr int kDigits = 8;
    // The repeat digit is read once per call and is used both for showing and for storing.
    const int repeat = RepeatDigit(env);
    const auto digitAt = [&](int i) {
        const uint8_t b = code[static_cast<size_t>(i / 2)];
        return i % 2 == 0 ? b >> 4 : b & 0xF;
    };
    const auto shown = [&] {
        std::string text;
        for (int i = 0; i < kDigits; ++i) {
            const int d = digitAt(i);
            // Nibble 15 ends the code. A digit marked in the mask shows '+' before any other test.
            // Any digit equal to the repeat digit shows '*', even when it was typed as a plain
            // digit.
            if (d == 15) {
                break;
            }
            if ((groupMask & (0x80 >> i)) != 0) {
                text += '+';
            } else if (d == repeat) {
                text += '*';
            } else {
                text += kHex[d];
            }
        }
        return text;
    };
    const auto opens = [&](int key) {
        // '+' (a group digit) opens the editor only for codes that are not transmit codes.
        return IsHexDigit(key) || key == '*' || key == 'g' || key == 'G' || (key == '+' && !transmitCode);
    };
    return CodeCellKeys(c, shown, opens, [&](std::string_view input) {
        const std::string kept = FilterText(input, transmitCode ? "abcdefgABCDEFG*" : "abcdefgABCDEFG*+");
        std::array<uint8_t, 4> packed{};
        // Bytes start as 0xFF so that every unused nibble is the terminator 15. For example, "12+"
        // gives bytes 12 0F FF FF and mask 0x20, which shows back as "12+".
        packed.fill(0xFF);
        uint8_t mask = 0;
        int n = 0;
        for (char ch : kept) {
            if (n == kDigits) {
                break;
            }
            int d = DigitValue(ch);
            if (ch == '*' || ch == 'g' || ch == 'G') {
                // '*', 'g' and 'G' all store the repeat digit. A '+' stores digit 0 and sets the
                // mask bit of its position.
                d = repeat;
            } else if (ch == '+') {
                d = 0;
                mask |= static_cast<uint8_t>(0x80 >> n);
            }
            uint8_t& b = packed[static_cast<size_t>(n / 2)];
            b = static_cast<uint8_t>(n % 2 == 0 ? ((b & 0x0F) | (d << 4)) : ((b & 0xF0) | d));
            ++n;
        }
        std::copy(packed.begin(), packed.end(), code.begin());
        groupMask = mask;
        return 1;
    });
}
