/*
 * Maps between the form record and the board image's words. ReadGUI runs a FormWriter on a copy of
 * the image. Its steps fill fixed word ranges in order and stop at the first invalid field with a
 * message naming it, and the copy replaces the image only when every step passes. UpdateGUI reads
 * the same words back into the form and also clears speed-dial lock marks in the image itself. The
 * layout is: word 0 marker, 1 to 24 header and codes, 25 to 41 group codes, 42 to 97 speed dials,
 * 98 options, 99 to 178 group tags, 180 to 249 speed tags, 250 blank.
 */
#include "logic/BoardFormMapping.h"

#include "logic/BoardProduct.h"

#include <algorithm>
#include <cstdio>

namespace plmb204 {
namespace {

constexpr const char* kFlagOn = "00FF";
constexpr const char* kZero = "0000";
constexpr const char* kEmptySecondWord = "000F";

struct MandownEntry {
    const char* text;
    const char* word;
};

// Each mandown text with the word that stores it. MandownTexts lists the texts in this order.
const std::array<MandownEntry, 10>& MandownTable()
{
    static const std::array<MandownEntry, 10> table{{{"Disabled", "0000"},
                                                     {"10 sec", "000A"},
                                                     {"20 sec", "0014"},
                                                     {"30 sec", "001E"},
                                                     {"45 sec", "002D"},
                                                     {"1 min", "003C"},
                                                     {"1.5 min", "005A"},
                                                     {"2 min", "0078"},
                                                     {"3 min", "00B4"},
                                                     {"Continuous", "00FF"}}};
    return table;
}

bool AllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllHexDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string Flag(bool on)
{
    return on ? kFlagOn : kZero;
}

// Any word other than "0000" counts as checked, including "00FF" or an invalid word.
bool Checked(const BoardImage& image, int word)
{
    return image.Word(word) != kZero;
}

// A decimal value of at most a few digits; nothing for anything else.
std::optional<int> SmallNumber(const std::string& text)
{
    // At most five digits keeps std::stoi within int range, so "99999" is the largest value
    // accepted.
    if (text.empty() || text.size() > 5 || !AllDigits(text)) {
        return std::nullopt;
    }
    return std::stoi(text);
}

std::string Hex4(int value)
{
    char text[8];
    // Only the low 16 bits are kept, so 31 becomes "001F".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

int HexWordValue(const std::string& word)
{
    if (!IsBoardWord(word)) {
        return 0;
    }
    return std::stoi(word, nullptr, 16);
}

// Collects words in a scratch copy so that a refused form leaves the image alone.
class FormWriter {
public:
    // The writer copies the image and looks the product up by its number. The form is held by
    // reference and must outlive the writer.
    FormWriter(const BoardForm& form, int product, const BoardImage& image)
        : form_(form), product_(Product(product)), image_(image)
    {
    }

    std::optional<std::string> Run();
    const BoardImage& Image() const { return image_; }

private:
    std::optional<std::string> Header();
    std::optional<std::string> Codes();
    std::optional<std::string> DigitPair(const std::string& code, const char* field, int firstWord);
    std::optional<std::string> AccessCode();
    std::optional<std::string> GroupCodes();
    std::optional<std::string> SpeedDials();
    void Options();
    std::optional<std::string> Tags();
    std::optional<std::string> Tag(const std::string& text, int firstWord, const std::string& field);

    const BoardForm& form_;
    const BoardProduct& product_;
    BoardImage image_;
};

// The steps run in word order and the first error ends the run, so with several bad fields only
// the earliest is reported. Options cannot fail.
std::optional<std::string> FormWriter::Run()
{
    if (auto error = Header()) return error;
    if (auto error = Codes()) return error;
    if (auto error = GroupCodes()) return error;
    if (auto error = SpeedDials()) return error;
    Options();
    if (auto error = Tags()) return error;
    // Each successful run resets word 250 to the blank word.
    image_.SetWord(250, BoardImage::kBlankWord);
    return std::nullopt;
}

std::optional<std::string> FormWriter::Header()
{
    image_.SetWord(0, product_.marker);
    for (const MandownEntry& entry : MandownTable()) {
        // There is no break, so a form text that matches no entry leaves word 1 as it was.
        if (form_.mandown == entry.text) {
            image_.SetWord(1, entry.word);
        }
    }
    const auto& tones = SystemToneTexts();
    const auto tone = std::find(tones.begin(), tones.end(), form_.systemTone);
    if (tone == tones.end()) {
        return "System Tone: choose \"Carrier\" or one of the listed tones.";
    }
    const bool carrier = tone == tones.begin();
    // A tone's last character is its digit. "123.0hz   3" stores "0003" in word 2 and "00FF" in
    // word 3, while Carrier stores "0000" in both.
    image_.SetWord(2, carrier ? std::string(kZero) : "000" + std::string(1, tone->back()));
    image_.SetWord(3, carrier ? kZero : kFlagOn);
    image_.SetWord(4, Flag(form_.conventional));
    image_.SetWord(5, Flag(form_.fleetDispatch));
    return std::nullopt;
}

std::optional<std::string> FormWriter::DigitPair(const std::string& code, const char* field, int firstWord)
{
    // An empty code is stored as "0000" then "000F", which CodeText reads back as empty.
    if (code.empty()) {
        image_.SetWord(firstWord, kZero);
        image_.SetWord(firstWord + 1, kEmptySecondWord);
        return std::nullopt;
    }
    if (code.size() != 4 || !AllDigits(code)) {
        return std::string(field) + ": enter four digits, or leave the field empty.";
    }
    // Each digit takes the low half of a byte, so "1234" becomes "0102" and "0304".
    image_.SetWord(firstWord, std::string{'0', code[0], '0', code[1]});
    image_.SetWord(firstWord + 1, std::string{'0', code[2], '0', code[3]});
    return std::nullopt;
}

std::optional<std::string> FormWriter::Codes()
{
    if (auto e = DigitPair(form_.primaryCode, "Primary Code - ESN", 6)) return e;
    if (auto e = DigitPair(form_.secondaryCode, "Secondary Code", 8)) return e;
    if (auto e = DigitPair(form_.lowerBlockCode, "Lower Block Decode", 10)) return e;
    // Anything that is not a number counts as system 0, as it always has.
    const int systemId = SmallNumber(form_.systemId).value_or(0);
    if (systemId > kSystemIdMax) {
        return "System ID Number: choose a number from 0 to 31.";
    }
    image_.SetWord(12, Hex4(systemId));
    image_.SetWord(13, Flag(form_.priority));
    image_.SetWord(14, Flag(form_.emergency));
    image_.SetWord(15, Flag(form_.clearChannel));
    // Word 16 is written only when the box is checked. Otherwise it keeps its value.
    if (form_.radioKill) {
        image_.SetWord(16, kZero);
    }
    if (auto e = AccessCode()) return e;
    image_.SetWord(20, Flag(form_.memorySpeed));
    image_.SetWord(21, form_.roaming ? "0006" : kZero);
    if (auto e = DigitPair(form_.upperBlockCode, "Upper Block Decode", 22)) return e;
    image_.SetWord(24, kZero);
    return std::nullopt;
}

std::optional<std::string> FormWriter::AccessCode()
{
    const std::string& code = form_.accessCode;
    if (code.size() != 5 || !AllDigits(code)) {
        return "Access Code: enter the five digit access code.";
    }
    // "60418" becomes "0006", "0004" and "0108". ShowCodes rebuilds the code from the fourth
    // character of word 17 and the second and fourth characters of words 18 and 19.
    image_.SetWord(17, std::string("000") + code[0]);
    image_.SetWord(18, std::string{'0', code[1], '0', code[2]});
    image_.SetWord(19, std::string{'0', code[3], '0', code[4]});
    return std::nullopt;
}

std::optional<std::string> FormWriter::GroupCodes()
{
    for (int k = 0; k < kGroupCodeCount; ++k) {
        const std::string& code = form_.groupCodes[static_cast<size_t>(k)];
        if (!code.empty() && (code.size() != 4 || !AllDigits(code))) {
            return "Group Code " + std::to_string(k + 1) + ": enter four digits, or leave the field empty.";
        }
        // A group code is stored as its four digits unchanged, and "000F" marks an empty one.
        image_.SetWord(25 + k, code.empty() ? std::string(kEmptySecondWord) : code);
    }
    image_.SetWord(41, "FF00");
    return std::nullopt;
}

std::optional<std::string> FormWriter::SpeedDials()
{
    for (int k = 0; k < kSpeedDialCount; ++k) {
        // The board keeps a dial as hex digits, so the letters a board or a
        // file may hold go back as they came.
        const std::string number = TagToUpper(form_.speedDials[static_cast<size_t>(k)]);
        const int first = 42 + 4 * k;
        if (number.size() > static_cast<size_t>(kSpeedDialDigits) || !AllHexDigits(number)) {
            return "Speed Dial " + std::to_string(k + 1) + ": enter up to 14 digits plus the Call Routing Digit.";
        }
        // A dial holds at most 15 digits, so the first of the 16 characters is always padding and
        // the lock mark "A" never hides a digit. For example, "5551234" gives "FFFF", "FFFF",
        // "F555", "1234", with "AFFF" as the first word when locked.
        std::string s = std::string(16 - number.size(), 'F') + number;
        if (number.empty()) {
            s = "FFFFFFFFFFFFFFFF";  // an empty dial keeps no lock
        } else if (form_.locks[static_cast<size_t>(k)]) {
            s[0] = 'A';
        }
        for (int w = 0; w < 4; ++w) {
            image_.SetWord(first + w, s.substr(static_cast<size_t>(4 * w), 4));
        }
    }
    return std::nullopt;
}

void FormWriter::Options()
{
    // Voice encryption is bit 1, DTMF mic bit 2 and ANI bit 4, so DTMF mic with ANI gives "FF06".
    const int value = (form_.dtmfMic ? 2 : 0) + (form_.voiceEncryption ? 1 : 0) + (form_.ani ? 4 : 0);
    image_.SetWord(98, "FF0" + std::to_string(value));
}

std::optional<std::string> FormWriter::Tag(const std::string& text, int firstWord, const std::string& field)
{
    const auto words = EncodeTag(text, product_.codec);
    if (!words && !product_.threeG) {
        // Boards without tags never receive these words, and their fields
        // take no input: a tag this codec cannot store keeps its words.
        return std::nullopt;
    }
    if (!words) {
        // EncodeTag counts bytes, but this check counts characters. A ten-character tag holding
        // "É" is eleven bytes long, so EncodeTag refuses it, yet the message names the character
        // rather than the length.
        if (TagCharacterCount(text) > static_cast<size_t>(kTagLength)) {
            return field + ": enter up to 10 characters.";
        }
        const std::string bad = UnencodableTagCharacter(text, product_.codec).value_or(std::string());
        return field + ": the character \"" + bad + "\" cannot be shown by this board.";
    }
    for (int w = 0; w < 5; ++w) {
        image_.SetWord(firstWord + w, (*words)[static_cast<size_t>(w)]);
    }
    return std::nullopt;
}

std::optional<std::string> FormWriter::Tags()
{
    for (int k = 0; k < kGroupTagCount; ++k) {
        // Group tag k takes words 99 + 5k to 103 + 5k, so tag 16 ends at word 178, and speed tags
        // start at 180.
        if (auto e = Tag(form_.groupAlpha[static_cast<size_t>(k)], kGroupTagFirstWord + 5 * k,
                         "Group Alpha Tag " + std::to_string(k + 1))) {
            return e;
        }
    }
    for (int k = 0; k < kSpeedTagCount; ++k) {
        if (auto e = Tag(form_.speedAlpha[static_cast<size_t>(k)], kSpeedTagFirstWord + 5 * k,
                         "Speed Dial Alpha Tag " + std::to_string(k + 1))) {
            return e;
        }
    }
    return std::nullopt;
}

std::string CodeText(const BoardImage& image, int firstWord)
{
    // A second word of "000F" marks an empty code, whatever the first word holds.
    if (image.Word(firstWord + 1) == kEmptySecondWord) {
        return {};
    }
    std::string a = image.Word(firstWord);
    std::string b = image.Word(firstWord + 1);
    FormatData(a);
    FormatData(b);
    return a + b;
}

std::string SpeedDialPart(std::string word)
{
    // Leading "F" padding is stripped: "FFFF" gives nothing, "F555" gives "555" and "FF12" gives
    // "12". A word without a leading F stays whole.
    if (word.rfind("FFFF", 0) == 0) word.clear();
    if (word.rfind("FFF", 0) == 0) word = word.substr(word.size() - 1);
    if (word.rfind("FF", 0) == 0) word = word.substr(word.size() - 2);
    if (word.rfind("F", 0) == 0) word = word.substr(word.size() - 3);
    return word;
}

void ShowHeader(const BoardImage& image, BoardForm& form)
{
    form.mandown = "Disabled";
    for (const MandownEntry& entry : MandownTable()) {
        if (image.Word(1) == entry.word) {
            form.mandown = entry.text;
        }
    }
    if (image.Word(3) == kZero) {
        form.systemTone = SystemToneTexts().front();
    } else {
        const std::string& w = image.Word(2);
        // Only "0000" to "0006" name a tone. Any other word 2 leaves the form's tone as it was.
        if (w.size() == 4 && w.rfind("000", 0) == 0 && w[3] >= '0' && w[3] <= '6') {
            form.systemTone = SystemToneTexts()[static_cast<size_t>(w[3] - '0' + 1)];
        }
    }
    form.conventional = Checked(image, 4);
    form.fleetDispatch = Checked(image, 5);
    form.priority = Checked(image, 13);
    form.emergency = Checked(image, 14);
    form.clearChannel = Checked(image, 15);
    form.radioKill = Checked(image, 16);
    form.memorySpeed = Checked(image, 20);
    form.roaming = Checked(image, 21);
}

void ShowCodes(const BoardImage& image, BoardForm& form)
{
    form.primaryCode = CodeText(image, 6);
    form.secondaryCode = CodeText(image, 8);
    form.lowerBlockCode = CodeText(image, 10);
    form.upperBlockCode = CodeText(image, 22);
    form.systemId = std::to_string(HexWordValue(image.Word(12)));
    const std::string& w17 = image.Word(17);
    std::string a = image.Word(18);
    std::string b = image.Word(19);
    FormatData(a);
    FormatData(b);
    form.accessCode = (w17.size() >= 4 ? w17.substr(3, 1) : std::string()) + a + b;
    const std::string& w98 = image.Word(98);
    // Only the fourth hex digit of word 98 holds the options, and an invalid word reads as none
    // set.
    const int options = IsBoardWord(w98) ? HexWordValue("000" + w98.substr(3, 1)) : 0;
    form.dtmfMic = (options & 2) != 0;
    form.voiceEncryption = (options & 1) != 0;
    form.ani = (options & 4) != 0;
    for (int k = 0; k < kGroupCodeCount; ++k) {
        const std::string& w = image.Word(25 + k);
        // Group codes are shown as stored, except that the "000F" empty mark shows as an empty
        // field.
        form.groupCodes[static_cast<size_t>(k)] = w == kEmptySecondWord ? std::string() : w;
    }
}

void ShowSpeedDials(BoardImage& image, BoardForm& form)
{
    for (int k = 0; k < kSpeedDialCount; ++k) {
        const int first = 42 + 4 * k;
        std::string w0 = image.Word(first);
        // The lock mark is replaced with padding in the image itself, which is why UpdateGUI takes
        // the image by non-const reference.
        const bool locked = !w0.empty() && w0[0] == 'A';
        if (locked) {
            w0[0] = 'F';
            image.SetWord(first, w0);
        }
        form.locks[static_cast<size_t>(k)] = locked;
        std::string number;
        for (int w = 0; w < 4; ++w) {
            number += SpeedDialPart(image.Word(first + w));
        }
        form.speedDials[static_cast<size_t>(k)] = number;
    }
}

TagWords TagAt(const BoardImage& image, int firstWord)
{
    TagWords words;
    for (int w = 0; w < 5; ++w) {
        words[static_cast<size_t>(w)] = image.Word(firstWord + w);
    }
    return words;
}

}  // namespace

const std::vector<std::string>& MandownTexts()
{
    // Built once from the mandown table, so the texts keep its order.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const MandownEntry& entry : MandownTable()) {
            t.emplace_back(entry.text);
        }
        return t;
    }();
    return texts;
}

const std::vector<std::string>& SystemToneTexts()
{
    // Index 0 is Carrier. Each other text ends in the digit stored for it in word 2.
    static const std::vector<std::string> texts{"Carrier",      "100.0hz   0", "107.2hz   1", "114.8hz   2",
                                                "123.0hz   3",  "131.8hz   4", "141.3hz   5", "151.4hz   6"};
    return texts;
}

std::optional<std::string> ReadGUI(const BoardForm& form, int product, BoardImage& image)
{
    FormWriter writer(form, product, image);
    if (auto error = writer.Run()) {
        return error;
    }
    image = writer.Image();
    return std::nullopt;
}

void UpdateGUI(BoardImage& image, int product, BoardForm& form)
{
    ShowHeader(image, form);
    ShowCodes(image, form);
    ShowSpeedDials(image, form);
    // Tags are decoded for every product, whether or not the product uses them.
    const TagCodec codec = Product(product).codec;
    for (int k = 0; k < kGroupTagCount; ++k) {
        form.groupAlpha[static_cast<size_t>(k)] = DecodeTag(TagAt(image, kGroupTagFirstWord + 5 * k), codec);
    }
    for (int k = 0; k < kSpeedTagCount; ++k) {
        form.speedAlpha[static_cast<size_t>(k)] = DecodeTag(TagAt(image, kSpeedTagFirstWord + 5 * k), codec);
    }
}

void FormatData(std::string& temp)
{
    std::string result;
    // Characters 1 and 3 are kept, so "0102" gives "12". A shorter text gives fewer characters.
    if (temp.size() >= 2) result += temp[1];
    if (temp.size() >= 4) result += temp[3];
    temp = result;
}

std::optional<std::string> IncrementPrimaryCode(const std::string& code)
{
    // A field that is not a number counts as 0 and gives "0001". "0041" gives "0042", and 9999 or
    // more gives nothing.
    const int value = SmallNumber(code).value_or(0);
    if (value >= 9999) {
        return std::nullopt;
    }
    char text[8];
    std::snprintf(text, sizeof text, "%04d", (value + 1) % 10000);
    return std::string(text);
}

std::string AccessCodeRule(const std::string& text)
{
    // Any five-character text is kept as it is, digits or not. Other lengths fall back to
    // kDefaultAccessCode.
    return text.size() == 5 ? text : kDefaultAccessCode;
}

FormEnables EnablesFor(int product, bool fleetDispatch, bool memorySpeed)
{
    const BoardProduct& p = Product(product);
    FormEnables e;
    e.groupCodes = fleetDispatch;
    // Alpha tag fields are enabled only on products with threeG set, and only while their section
    // is enabled.
    e.groupAlpha = fleetDispatch && p.threeG;
    e.speedDials = memorySpeed;
    e.speedAlpha = memorySpeed && p.threeG;
    e.dtmfMic = p.dtmfMicOption;
    e.otherOptions = p.otherOptions;
    return e;
}

}  // namespace plmb204
