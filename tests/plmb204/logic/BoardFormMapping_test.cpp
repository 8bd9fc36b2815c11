/*
 * Tests the mapping between the board's word image and the editing form. ReadGUI writes a
 * BoardForm into a BoardImage for a product from 1 to kProductCount and returns a message when it
 * refuses a field. UpdateGUI fills a form from an image, and EnablesFor tells which parts of the
 * form are open. A refused form leaves the image untouched, and words the form does not own keep
 * what they held. Tag fields are open only on products 3 and 4: product 3 stores tags in ASCII and
 * product 4 in Vertex codes.
 */
#include "logic/BoardFormMapping.h"

#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

using namespace plmb204;

namespace plmb204 {

// gtest finds these PrintTo overloads by argument lookup in plmb204 and prints an image or form
// with them when a comparison fails.
void PrintTo(const BoardImage& image, std::ostream* os)
{
    // Prints every word with its index, so a failing image comparison shows which word differs.
    for (int w = 0; w < BoardImage::kWords; ++w) *os << w << ":" << image.Word(w) << " ";
}

void PrintTo(const BoardForm& f, std::ostream* os)
{
    *os << "mandown=" << f.mandown << " tone=" << f.systemTone << " codes=" << f.primaryCode << "/"
        << f.secondaryCode << "/" << f.lowerBlockCode << "/" << f.upperBlockCode << " id=" << f.systemId
        << " access=" << f.accessCode << " flags=" << f.conventional << f.fleetDispatch << f.priority << f.emergency
        << f.clearChannel << f.radioKill << f.memorySpeed << f.roaming << " options=" << f.voiceEncryption
        << f.dtmfMic << f.ani << " groups=";
    for (const auto& g : f.groupCodes) *os << g << ",";
    *os << " dials=";
    // A locked speed dial is printed with an L after its number.
    for (size_t k = 0; k < f.speedDials.size(); ++k) *os << f.speedDials[k] << (f.locks[k] ? "L" : "") << ",";
    *os << " tags=";
    for (const auto& t : f.groupAlpha) *os << "[" << t << "]";
    for (const auto& t : f.speedAlpha) *os << "[" << t << "]";
}

}  // namespace plmb204

namespace {

// Every field empty and every box cleared; the access code and tone are the
// values the form always puts back.
BoardForm EmptyForm()
{
    BoardForm form;
    form.mandown = "Disabled";
    form.systemTone = "Carrier";
    form.fleetDispatch = false;
    form.memorySpeed = false;
    // An empty system id is written as 0, as word 12 reading 0000 below shows.
    form.systemId = "";
    return form;
}

// Writes the form onto a copy of the given image and fails the test if ReadGUI refuses it; the
// defaults are product 3 and a new blank image.
BoardImage Written(const BoardForm& form, int product = 3, BoardImage image = {})
{
    const auto error = ReadGUI(form, product, image);
    EXPECT_EQ(error, std::nullopt) << *error;
    return image;
}

// A form with something in every field.
BoardForm FullForm()
{
    BoardForm form;
    form.mandown = "1.5 min";
    form.systemTone = "123.0hz   3";
    form.conventional = true;
    form.fleetDispatch = true;
    form.primaryCode = "1234";
    form.secondaryCode = "0567";
    form.lowerBlockCode = "9000";
    form.upperBlockCode = "0001";
    form.systemId = "31";
    form.priority = true;
    form.emergency = false;
    form.clearChannel = true;
    form.accessCode = "13579";
    form.memorySpeed = true;
    form.roaming = true;
    for (int k = 0; k < kGroupCodeCount; ++k) {
        // Every third group code and every fourth group tag is left empty, so both filled and
        // empty entries go through the mapping.
        form.groupCodes[static_cast<size_t>(k)] = k % 3 == 0 ? "" : std::to_string(1000 + 37 * k);
        form.groupAlpha[static_cast<size_t>(k)] = k % 4 == 0 ? "" : "GROUP " + std::to_string(k);
    }
    for (int k = 0; k < kSpeedDialCount; ++k) {
        // Speed dial k holds k+1 copies of the digit k mod 10, so lengths run from 1 to 14; odd
        // dials are locked.
        form.speedDials[static_cast<size_t>(k)] = std::string(static_cast<size_t>(k + 1), static_cast<char>('0' + k % 10));
        form.locks[static_cast<size_t>(k)] = k % 2 == 1;
        // Dial 6 (index 5) has no tag, so an empty speed tag is covered too.
        form.speedAlpha[static_cast<size_t>(k)] = k == 5 ? "" : "DIAL-" + std::to_string(k);
    }
    form.voiceEncryption = true;
    form.dtmfMic = false;
    form.ani = true;
    return form;
}

}  // namespace

TEST(BoardFormMapping, EmptyFormGivesBlankWords)
{
    const BoardImage image = Written(EmptyForm());
    // Word 0 holds the marker 00E5 for product 3, and word 16 stays FFFF because the form only
    // ever clears it.
    const std::pair<int, const char*> expected[] = {
        {0, "00E5"},  {1, "0000"},  {2, "0000"},  {3, "0000"},  {4, "0000"},  {5, "0000"},  {6, "0000"},
        {7, "000F"},  {8, "0000"},  {9, "000F"},  {10, "0000"}, {11, "000F"}, {12, "0000"}, {16, "FFFF"},
        {17, "0006"}, {18, "0004"}, {19, "0108"}, {20, "0000"}, {21, "0000"}, {22, "0000"}, {23, "000F"},
        {24, "0000"}, {41, "FF00"}, {98, "FF00"}, {179, "FFFF"}, {250, "FFFF"}, {251, "FFFF"}};
    for (auto [word, text] : expected) {
        EXPECT_EQ(image.Word(word), text) << "word " << word;
    }
    // Words 25 to 40 hold 000F for empty group codes, 42 to 97 FFFF for empty speed dials, and 99
    // to 249 the ASCII blank pair 2020 for empty tags; 179, which the form does not own, stays
    // FFFF.
    for (int w = 25; w <= 40; ++w) EXPECT_EQ(image.Word(w), "000F") << w;
    for (int w = 42; w <= 97; ++w) EXPECT_EQ(image.Word(w), "FFFF") << w;
    for (int w = 99; w <= 249; ++w) {
        if (w != 179) {
            EXPECT_EQ(image.Word(w), "2020") << w;
        }
    }
}

TEST(BoardFormMapping, WordsOfAFullForm)
{
    const BoardImage image = Written(FullForm());
    // Four-digit codes take two words with one digit per byte: primary 1234 gives 0102 and 0304 in
    // words 6 and 7, and access code 13579 gives 0001, 0305 and 0709 in words 17 to 19. Group code
    // k sits in word 25+k (1037 in word 26), speed dial k in words 42+4k to 45+4k, and group tag k
    // in words 99+5k to 103+5k, so "GROUP 1" padded to "   GROUP 1" gives 2047 in word 105.
    const std::pair<int, const char*> expected[] = {
        {1, "005A"},  {2, "0003"},  {3, "00FF"},  {4, "00FF"},  {5, "00FF"},  {6, "0102"},  {7, "0304"},
        {8, "0005"},  {9, "0607"},  {10, "0900"}, {11, "0000"}, {12, "001F"}, {13, "00FF"}, {14, "0000"},
        {15, "00FF"}, {17, "0001"}, {18, "0305"}, {19, "0709"}, {20, "00FF"}, {21, "0006"}, {22, "0000"},
        {23, "0001"}, {25, "000F"}, {26, "1037"}, {39, "1518"}, {40, "000F"}, {42, "FFFF"}, {45, "FFF0"}, {46, "AFFF"},
        {49, "FF11"}, {98, "FF05"}, {99, "2020"}, {104, "2020"}, {105, "2047"}, {108, "2031"}, {180, "2020"}};
    for (auto [word, text] : expected) {
        EXPECT_EQ(image.Word(word), text) << "word " << word;
    }
    // Product 4 marks word 0 as 20E5 and stores tags in Vertex codes, so " G" becomes 5440 instead
    // of ASCII 2047.
    EXPECT_EQ(Written(FullForm(), 4).Word(0), "20E5");
    EXPECT_EQ(Written(FullForm(), 4).Word(105), "5440");  // Vertex " G"
}

TEST(BoardFormMapping, FormSurvivesTheRoundTripForEveryProduct)
{
    // Word 16 is only ever cleared by the form; a board that has it clear shows the box clear.
    BoardImage base;
    base.SetWord(16, "0000");
    for (int product = 1; product <= kProductCount; ++product) {
        BoardImage image = Written(FullForm(), product, base);
        BoardForm shown = EmptyForm();
        // The tone starts different from FullForm's, so a match shows that UpdateGUI set it.
        shown.systemTone = "151.4hz   6";
        UpdateGUI(image, product, shown);
        BoardForm expected = FullForm();
        // Tags come back right-aligned in ten characters.
        for (auto& t : expected.groupAlpha) t = t.empty() ? t : std::string(10 - t.size(), ' ') + t;
        for (auto& t : expected.speedAlpha) t = t.empty() ? t : std::string(10 - t.size(), ' ') + t;
        EXPECT_EQ(shown, expected) << "product " << product;
        // Showing cleared the lock markers; writing the form again restores them.
        EXPECT_EQ(image.Word(46), "FFFF");
        EXPECT_EQ(Written(shown, product, base), Written(FullForm(), product, base));
    }
}

TEST(BoardFormMapping, SpeedDialWords)
{
    struct Case {
        std::string number;
        bool locked;
        std::array<const char*, 4> words;
        bool shownLocked;
    };
    // A number fills the four words from the right, one digit per nibble, padded with F; a lock
    // puts A in the top nibble of the first word, so 15 digits plus a lock still fit, as "A123"
    // shows.
    const Case cases[] = {
        {"555", false, {"FFFF", "FFFF", "FFFF", "F555"}, false},
        {"555", true, {"AFFF", "FFFF", "FFFF", "F555"}, true},
        {"123456789012345", false, {"F123", "4567", "8901", "2345"}, false},
        {"123456789012345", true, {"A123", "4567", "8901", "2345"}, true},
        {"12345", false, {"FFFF", "FFFF", "FFF1", "2345"}, false},
        {"", true, {"FFFF", "FFFF", "FFFF", "FFFF"}, false},  // no lock without a number
        {"0000", false, {"FFFF", "FFFF", "FFFF", "0000"}, false},
        // hex letters the board holds go back as they came
        {"12B", false, {"FFFF", "FFFF", "FFFF", "F12B"}, false},
        {"9E0CD", true, {"AFFF", "FFFF", "FFF9", "E0CD"}, true},
    };
    for (const Case& c : cases) {
        BoardForm form = EmptyForm();
        form.speedDials[3] = c.number;
        form.locks[3] = c.locked;
        BoardImage image = Written(form, 5);
        for (int w = 0; w < 4; ++w) EXPECT_EQ(image.Word(54 + w), c.words[static_cast<size_t>(w)]) << c.number;
        BoardForm shown;
        UpdateGUI(image, 5, shown);
        EXPECT_EQ(shown.speedDials[3], c.number);
        EXPECT_EQ(shown.locks[3], c.shownLocked) << c.number;
    }
    BoardForm form = EmptyForm();
    form.speedDials[0] = "5a";
    // Hex letters typed in lower case are stored upper case.
    EXPECT_EQ(Written(form, 3).Word(45), "FF5A");
}

TEST(BoardFormMapping, ImageToFormDetails)
{
    BoardImage image = Written(EmptyForm());
    image.SetWord(1, "0077");   // no such mandown time
    image.SetWord(3, "00FF");
    image.SetWord(2, "0009");   // no such tone: the combo keeps its text
    image.SetWord(12, "001F");
    image.SetWord(16, "0001");
    // Low byte 06 sets the DTMF mic and ANI boxes and clears voice encryption; FullForm's 05 gives
    // voice encryption and ANI.
    image.SetWord(98, "FF06");
    image.SetWord(26, "4321");
    BoardForm form;
    form.mandown = "3 min";
    form.systemTone = "114.8hz   2";
    UpdateGUI(image, 3, form);
    EXPECT_EQ(form.mandown, "Disabled");
    EXPECT_EQ(form.systemTone, "114.8hz   2");
    // Word 12's 001F shows as system id 31.
    EXPECT_EQ(form.systemId, "31");
    EXPECT_TRUE(form.radioKill);
    EXPECT_TRUE(form.dtmfMic);
    EXPECT_TRUE(form.ani);
    EXPECT_FALSE(form.voiceEncryption);
    EXPECT_EQ(form.groupCodes[1], "4321");
    EXPECT_EQ(form.groupCodes[0], "");
    // The access code comes from words 17 to 19 of the empty form, which hold 6, 0 4 and 1 8.
    EXPECT_EQ(form.accessCode, "60418");
}

TEST(BoardFormMapping, WordsTheFormDoesNotOwn)
{
    BoardImage image;
    image.SetWord(1, "1234");
    image.SetWord(16, "0001");
    image.SetWord(179, "ABCD");
    // Words past the 251 the file holds are still in the image, and the form must leave them
    // alone.
    image.SetWord(260, "0042");
    BoardForm form = EmptyForm();
    form.mandown = "typed over";
    ASSERT_EQ(ReadGUI(form, 3, image), std::nullopt);
    EXPECT_EQ(image.Word(1), "1234");    // unknown mandown text leaves the word
    EXPECT_EQ(image.Word(16), "0001");   // radio kill unchecked leaves the word
    EXPECT_EQ(image.Word(179), "ABCD");
    EXPECT_EQ(image.Word(260), "0042");
    form.radioKill = true;
    ASSERT_EQ(ReadGUI(form, 3, image), std::nullopt);
    // Checking radio kill writes 0000 into word 16.
    EXPECT_EQ(image.Word(16), "0000");
}

TEST(BoardFormMapping, TagsABoardWithoutTagsCannotStoreNeverStopTheForm)
{
    // Typed while a 3G board with ASCII tags was chosen, then the product
    // changed to the older Vertex board: its tag fields are shut, its codec
    // lacks "[" and "~", and the board never receives the tag words.
    BoardForm form = FullForm();
    form.groupAlpha[1] = "[A]";
    form.speedAlpha[13] = "B~";
    const BoardImage before = Written(FullForm(), 3);
    BoardImage image = before;
    ASSERT_EQ(ReadGUI(form, 5, image), std::nullopt);
    // Only the two edited tags' words must keep their product 3 contents; every other word must be
    // what product 5 writes for the unedited form.
    const BoardImage others = Written(FullForm(), 5, before);
    for (int w = 0; w < BoardImage::kWords; ++w) {
        const bool kept = (w >= 104 && w <= 108) || (w >= 245 && w <= 249);
        EXPECT_EQ(image.Word(w), kept ? before.Word(w) : others.Word(w)) << "word " << w;
    }
    // A board that shows tags still refuses them.
    image = before;
    // Product 4 has its tag fields open, so the same text is refused there and the image stays
    // unchanged.
    EXPECT_EQ(ReadGUI(form, 4, image),
              std::optional<std::string>("Group Alpha Tag 2: the character \"[\" cannot be shown by this board."));
    EXPECT_EQ(image, before);
}

TEST(BoardFormMapping, RefusedFieldsLeaveTheImageAlone)
{
    struct Case {
        const char* what;
        void (*edit)(BoardForm&);
        const char* message;
    };
    // Each case changes one field of a valid full form; the message names the field by its label
    // and a number counted from 1, so groupCodes[15] is "Group Code 16".
    const Case cases[] = {
        {"partly typed code", [](BoardForm& f) { f.primaryCode = "12"; },
         "Primary Code - ESN: enter four digits, or leave the field empty."},
        {"letters in code", [](BoardForm& f) { f.upperBlockCode = "12a4"; },
         "Upper Block Decode: enter four digits, or leave the field empty."},
        {"partly typed group code", [](BoardForm& f) { f.groupCodes[15] = "123"; },
         "Group Code 16: enter four digits, or leave the field empty."},
        {"short access code", [](BoardForm& f) { f.accessCode = "6041"; },
         "Access Code: enter the five digit access code."},
        {"empty access code", [](BoardForm& f) { f.accessCode = ""; },
         "Access Code: enter the five digit access code."},
        {"letters in access code", [](BoardForm& f) { f.accessCode = "6041x"; },
         "Access Code: enter the five digit access code."},
        {"unknown tone", [](BoardForm& f) { f.systemTone = ""; },
         "System Tone: choose \"Carrier\" or one of the listed tones."},
        {"system id too big", [](BoardForm& f) { f.systemId = "32"; },
         "System ID Number: choose a number from 0 to 31."},
        {"speed dial too long", [](BoardForm& f) { f.speedDials[0] = "1234567890123456"; },
         "Speed Dial 1: enter up to 14 digits plus the Call Routing Digit."},
        {"speed dial not digits", [](BoardForm& f) { f.speedDials[13] = "12*"; },
         "Speed Dial 14: enter up to 14 digits plus the Call Routing Digit."},
        {"long tag", [](BoardForm& f) { f.groupAlpha[2] = "ABCDEFGHIJK"; },
         "Group Alpha Tag 3: enter up to 10 characters."},
        {"tag character", [](BoardForm& f) { f.speedAlpha[0] = "A\x01"; },
         "Speed Dial Alpha Tag 1: the character \"\x01\" cannot be shown by this board."},
        {"ten characters, one of them not ASCII", [](BoardForm& f) { f.groupAlpha[4] = "STATION \xC3\x9C" "1"; },
         "Group Alpha Tag 5: the character \"\xC3\x9C\" cannot be shown by this board."},
    };
    for (const Case& c : cases) {
        BoardImage image;
        // The image starts with a lone 1234 in word 0, so any partial write would show in the
        // comparison.
        image.SetWord(0, "1234");
        const BoardImage before = image;
        BoardForm form = FullForm();
        c.edit(form);
        EXPECT_EQ(ReadGUI(form, 3, image), std::optional<std::string>(c.message)) << c.what;
        EXPECT_EQ(image, before) << c.what;
    }
    // The Vertex set has no "[" though ASCII does.
    BoardForm form = FullForm();
    form.groupAlpha[0] = "[A]";
    BoardImage image;
    EXPECT_EQ(ReadGUI(form, 4, image),
              std::optional<std::string>("Group Alpha Tag 1: the character \"[\" cannot be shown by this board."));
    EXPECT_EQ(ReadGUI(form, 3, image), std::nullopt);
}

TEST(BoardFormMapping, NonNumericSystemIdCountsAsZero)
{
    BoardForm form = EmptyForm();
    // Text that is not a number writes 0 into word 12 instead of giving an error.
    form.systemId = "x";
    EXPECT_EQ(Written(form).Word(12), "0000");
    form.systemId = "7";
    EXPECT_EQ(Written(form).Word(12), "0007");
}

TEST(BoardFormMapping, FormatDataTakesTheLowDigits)
{
    std::string word = "0102";
    // Keeps the low digit of each byte, so 0102 becomes 12, and a two-character word counts as one
    // byte, so 05 becomes 5.
    FormatData(word);
    EXPECT_EQ(word, "12");
    std::string shortWord = "05";
    FormatData(shortWord);
    EXPECT_EQ(shortWord, "5");
}

TEST(BoardFormMapping, IncrementPrimaryCodeKeepsFourDigits)
{
    // Adds one and pads to four digits; empty or non-digit text counts as 0, and 9999 has no next
    // code.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"0099", "0100"}, {"0000", "0001"}, {"", "0001"},     {"12", "0013"},
        {"9998", "9999"}, {"9999", std::nullopt}, {"abcd", "0001"}};
    for (const auto& [code, next] : cases) {
        EXPECT_EQ(IncrementPrimaryCode(code), next) << code;
    }
}

TEST(BoardFormMapping, AccessCodeRule)
{
    // Five digits stand as typed; shorter, empty or longer text gives 60418.
    EXPECT_EQ(AccessCodeRule("12345"), "12345");
    EXPECT_EQ(AccessCodeRule("1234"), "60418");
    EXPECT_EQ(AccessCodeRule(""), "60418");
    EXPECT_EQ(AccessCodeRule("123456"), "60418");
}

TEST(BoardFormMapping, EnablingRules)
{
    for (int product = 1; product <= kProductCount; ++product) {
        // Tag fields and the other options are open only on products 3 and 4, and the DTMF mic box
        // only on 4; with both flags false, codes, dials and their tags are all shut.
        const bool threeG = product == 3 || product == 4;
        const FormEnables on = EnablesFor(product, true, true);
        EXPECT_TRUE(on.groupCodes);
        EXPECT_TRUE(on.speedDials);
        EXPECT_EQ(on.groupAlpha, threeG) << product;
        EXPECT_EQ(on.speedAlpha, threeG) << product;
        EXPECT_EQ(on.dtmfMic, product == 4);
        EXPECT_EQ(on.otherOptions, threeG);
        const FormEnables off = EnablesFor(product, false, false);
        EXPECT_FALSE(off.groupCodes || off.groupAlpha || off.speedDials || off.speedAlpha);
    }
    // Product 6 lies past the last product and is a fatal error carrying this message.
    EXPECT_FATAL(EnablesFor(6, true, true), "Product 6 does not exist.");
}

TEST(BoardImage, StartsBlankAndChecksIndexes)
{
    BoardImage image;
    // A new image holds FFFF in every word, so its word 0 is no marker.
    for (int w = 0; w < BoardImage::kWords; ++w) ASSERT_EQ(image.Word(w), "FFFF");
    EXPECT_FALSE(image.HasMarker());
    image.SetWord(0, "20E5");
    // 20E5, the word 0 that product 4 writes, counts as a marker.
    EXPECT_TRUE(image.HasMarker());
    // An index outside the image is a fatal error naming that index; 301 is the first past the end
    // and -1 the first before it.
    EXPECT_FATAL(image.Word(301), "Board image word 301 does not exist.");
    EXPECT_FATAL(image.SetWord(-1, "0000"), "Board image word -1 does not exist.");
}
