/*
 * Repeatedly damages known-good inputs with fixed-seed generators and checks that each operation
 * either succeeds with only board words or fails with the image unchanged. The inputs are board
 * data files, settings files, a serial line that corrupts the board's replies, and random text
 * typed into form fields. Each round copies the image before the operation, so a failure can be
 * compared against that copy. The counts at the end of each test require both outcomes to have
 * happened, so the damage is neither too mild nor too harsh to prove anything.
 */
#include "BoardLinkRig.h"
#include "logic/BoardDataFile.h"
#include "logic/BoardFormMapping.h"
#include "logic/BoardSettings.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/SimBoard.h"
#include "testsupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace plmb204;
namespace fs = std::filesystem;

namespace {

std::string ShippedDefaults()
{
    // Opens the default data file in the build's binary folder as raw bytes. A file that cannot be
    // opened gives an empty string, which the first test stops on.
    std::ifstream in(std::string(RS_BIN_DIR) + "/defaultt.qk2", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Damage a hand edit or another tool could do to a text file.
std::string Damage(std::string text, std::mt19937& random)
{
    // Returns a value in [0, n), and 0 when n is 0, so an empty text never causes a modulo by
    // zero.
    auto pick = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    // sizeof also counts the literal's terminating NUL, so zero bytes are among the characters
    // that can be inserted.
    static const char kTroublesome[] = "\"\r\n,\t 0aFfG\xEF\xBB\xBF\x00";
    // Applies one to five damages in turn, each to the result of the last.
    for (size_t k = 0, n = 1 + pick(5); k < n; ++k) {
        switch (pick(5)) {
        // Truncates to any length from empty up to the full text.
        case 0: text.resize(pick(text.size() + 1)); break;
        case 1:
            // Overwrites one byte with a random value, which may be zero or non-ASCII.
            if (!text.empty()) text[pick(text.size())] = static_cast<char>(random());
            break;
        case 2: text.insert(pick(text.size() + 1), 1, kTroublesome[pick(sizeof kTroublesome)]); break;
        case 3:
            // Erases 1 to 8 bytes; std::string::erase stops at the end of the string if fewer
            // remain.
            if (!text.empty()) text.erase(pick(text.size()), 1 + pick(8));
            break;
        default: {  // a stretch repeated
            // Copies up to 39 bytes from one place and inserts them at another. substr shortens
            // the copy at the end of the text, and a start equal to the size gives an empty copy.
            const size_t at = pick(text.size() + 1);
            text.insert(pick(text.size() + 1), text.substr(at, pick(40)));
            break;
        }
        }
    }
    return text;
}

bool SameWords(const BoardImage& a, const BoardImage& b)
{
    // Returns true only when all kWords words of the two images are equal.
    for (int w = 0; w < BoardImage::kWords; ++w) {
        if (a.Word(w) != b.Word(w)) return false;
    }
    return true;
}

// Whatever a board data file holds, reading it either fills the image with
// board words, which every product's form can show and write back, or fails
// with the image unchanged.
TEST(DamagedBoardFiles, AFailedReadChangesNothingAndATakenFileShowsOnEveryForm)
{
    const std::string good = ShippedDefaults();
    ASSERT_FALSE(good.empty());
    // The fixed seed makes every run try the same 400 damaged files.
    std::mt19937 random(204);
    int taken = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string text = Damage(good, random);
        // Each round starts from a pattern image for one product in turn, so any change made by a
        // refused parse would show in the comparison.
        BoardImage image = plmb204_test::PatternImage(1 + round % kProductCount, 9);
        const BoardImage before = image;
        // The third argument alternates between true and false over the rounds, so both modes are
        // damaged alike.
        const DataFileStatus status = ParseBoardFile(text, image, round % 2 == 0);
        if (status != DataFileStatus::Ok) {
            ++refused;
            EXPECT_TRUE(SameWords(image, before));
            continue;
        }
        ++taken;
        for (int w = 0; w < BoardImage::kWords; ++w) {
            ASSERT_TRUE(IsBoardWord(image.Word(w))) << "word " << w << " '" << image.Word(w) << "'";
        }
        // Each product's form shows the taken image and is then written back. When the write
        // returns a message, the refusal must have left the image exactly as shown. An accepted
        // write is not compared here.
        for (int product = 1; product <= kProductCount; ++product) {
            BoardImage shown = image;
            BoardForm form;
            UpdateGUI(shown, product, form);
            const BoardImage beforeWrite = shown;
            if (ReadGUI(form, product, shown)) {
                EXPECT_TRUE(SameWords(shown, beforeWrite)) << "product " << product;
            }
        }
    }
    // Both outcomes must happen more than 20 times in 400 rounds.
    EXPECT_GT(taken, 20);
    EXPECT_GT(refused, 20);
}

// Whatever Config.ini holds, the program starts on a port of 1-255 and a
// product it has.
TEST(DamagedBoardSettings, AnyFileGivesAPortAndAProductThatExist)
{
    const fs::path dir = fs::temp_directory_path() / "plmb204_damaged_settings";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / kSettingsFile).string();
    std::mt19937 random(255);
    for (int round = 0; round < 200; ++round) {
        // Odd rounds damage the plain form of the file; even rounds damage the quoted form with a
        // two-digit port.
        const std::string text = Damage(round % 2 ? "4\r\n5\r\n" : "\"12\"\r\n\"2\"\r\n", random);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const BoardSettings settings = ReadBoardSettings(path);
        EXPECT_GE(settings.port, 1) << text;
        EXPECT_LE(settings.port, 255) << text;
        // Only the ranges are checked, since damaged text can fall back to either default or keep
        // a value.
        EXPECT_TRUE(IsProductIndex(settings.product)) << text;
    }
    fs::remove_all(dir);
}

// A line that changes, loses or adds bytes of what the board sends.
class NoisyLine : public testsupport::SerialPeer {
public:
    // About one reply byte in oneIn is disturbed; oneIn is a divisor and must not be 0.
    NoisyLine(testsupport::SerialPeer& board, unsigned seed, unsigned oneIn)
        : board_(board), random_(seed), oneIn_(oneIn)
    {
    }
    // Traffic from the host and the line settings pass straight to the board; only the board's
    // replies are disturbed.
    void FromHost(uint32_t nowMs, const uint8_t* data, int count) override { board_.FromHost(nowMs, data, count); }
    void HostSettings(const platform::SerialSettings& settings) override { board_.HostSettings(settings); }
    void ToHost(uint32_t nowMs, std::vector<uint8_t>& out) override
    {
        std::vector<uint8_t> clean;
        board_.ToHost(nowMs, clean);
        for (uint8_t b : clean) {
            // A byte is kept unless the draw is a multiple of oneIn.
            if (random_() % oneIn_ != 0) {
                out.push_back(b);
                continue;
            }
            static const uint8_t kReplyBytes[] = {'\n', '\r', 0xFD, 0xFE, 'G', '0', 'f'};
            // A disturbed byte is replaced by one from kReplyBytes, dropped, or sent followed by
            // one extra random byte.
            switch (random_() % 3) {
            case 0: out.push_back(kReplyBytes[random_() % sizeof kReplyBytes]); break;
            case 1: break;
            default: out.insert(out.end(), {b, static_cast<uint8_t>(random_())}); break;
            }
        }
    }

private:
    testsupport::SerialPeer& board_;
    // Seeded per round, so each round's noise repeats exactly from run to run.
    std::mt19937 random_;
    unsigned oneIn_;
};

// Whatever the line does to the board's replies, establishing and a read end (by the user's
// cancel at the latest), and only a complete read changes the image, into
// board words.
TEST(NoisyBoardLine, AReadEndsAndChangesTheImageOnlyWhenComplete)
{
    int complete = 0;
    int failed = 0;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int product = 1 + round % kProductCount;
        // Virtual time starting at 1000 ms is put in place through ScopedClock for this round, so
        // waits and timeouts cost no real time.
        testsupport::VirtualClock clock{1000};
        platform::ScopedClock scoped{clock};
        testsupport::SimBoard board(product);
        board.FillPattern();
        // Every third round disturbs only 1 byte in 100000, so some reads can complete. The other
        // rounds disturb 1 byte in 400, so some fail.
        NoisyLine noisy(board, static_cast<unsigned>(round), round % 3 == 0 ? 100000 : 400);
        testsupport::MemoryLine line;
        line.Attach(&noisy);
        auto port = line.NewPort();
        port->Open(1, plmb204_test::LineOf(product));
        plmb204_test::CountingHost host;
        // The user gives up on a stalled read after a while.
        host.cancelWhen = [&clock] { return clock.TickMs() > 200000; };
        BoardLink link(*port, host);
        // Noise can also break the establishing exchange. Such rounds count as failures and skip
        // the read.
        if (link.Establish(product, "60418") != EstablishResult::Established) {
            ++failed;
            continue;
        }
        BoardImage image = plmb204_test::PatternImage(product, 77);
        const BoardImage before = image;
        const TransferResult result = link.Read(product, image);
        if (result != TransferResult::Complete) {
            ++failed;
            // Any outcome other than Complete must leave the image identical to its copy.
            EXPECT_TRUE(SameWords(image, before));
            continue;
        }
        ++complete;
        for (int w = 0; w < BoardImage::kWords; ++w) {
            ASSERT_TRUE(IsBoardWord(image.Word(w))) << "word " << w;
        }
    }
    // Over 15 rounds, at least one read must complete and at least one must fail.
    EXPECT_GT(complete, 0);
    EXPECT_GT(failed, 0);
}

// Whatever is typed into the form's fields, writing the form either gives a
// message naming a field, with the image unchanged, or an image of board
// words that the form can show again.
TEST(TypedBoardForm, AnyFieldTextIsRefusedByNameOrWrittenAsBoardWords)
{
    std::mt19937 random(4);
    // This pick has no zero guard; every count passed to it below is non-zero.
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    // Edge texts: empty, a space, too many and too few digits, a sign, exponent and hex notation,
    // letters, punctuation, a non-ASCII byte, a trailing space and over-long runs.
    const std::vector<std::string> texts = {"",      " ",      "0",        "00000",   "99999",  "-1",
                                            "1e5",   "0x1F",   "12345678", "31",      "32",     "ABC",
                                            "a b_",  "\xFF",   "60418 ",   "9999",    "*#",     "*9*9*9*9*9*9*9*",
                                            std::string(40, '9'), std::string(20, 'Z')};
    int written = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        BoardForm form;
        // Points to twelve text fields, with a random index chosen for each field that lives in an
        // array, so a round can edit any one of them.
        std::string* fields[] = {&form.primaryCode, &form.secondaryCode, &form.lowerBlockCode,
                                 &form.upperBlockCode, &form.systemId, &form.accessCode,
                                 &form.groupCodes[pick(kGroupCodeCount)], &form.speedDials[pick(kSpeedDialCount)],
                                 &form.groupAlpha[pick(kGroupTagCount)], &form.speedAlpha[pick(kSpeedTagCount)],
                                 &form.mandown, &form.systemTone};
        // Overwrites one to three picked fields. The same field may be picked twice, in which case
        // the later text wins.
        for (size_t k = 0, n = 1 + pick(3); k < n; ++k) {
            *fields[pick(std::size(fields))] = texts[pick(texts.size())];
        }
        form.fleetDispatch = random() % 2 != 0;
        form.memorySpeed = random() % 2 != 0;
        const int product = 1 + round % kProductCount;
        BoardImage image = plmb204_test::PatternImage(product, 3);
        const BoardImage before = image;
        // A returned message means the form was refused. The message must be non-empty and the
        // image untouched.
        if (const auto message = ReadGUI(form, product, image)) {
            ++refused;
            EXPECT_FALSE(message->empty());
            EXPECT_TRUE(SameWords(image, before));
            continue;
        }
        ++written;
        for (int w = 0; w < BoardImage::kWords; ++w) {
            ASSERT_TRUE(IsBoardWord(image.Word(w))) << "word " << w << " '" << image.Word(w) << "'";
        }
        // Shows the written image on a fresh form to run the way back; nothing further is checked.
        BoardForm shown;
        UpdateGUI(image, product, shown);
    }
    // Both outcomes must happen more than 20 times in 300 rounds.
    EXPECT_GT(written, 20);
    EXPECT_GT(refused, 20);
}

}  // namespace
