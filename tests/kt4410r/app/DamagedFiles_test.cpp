#include "FrameFixture.h"
#include "app/indMain.h"

#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kShippedFiles[] = {"KT4410R_Lmr.zqf", "KT4410R_Pmr.zqf", "KT4410R_QrosPmr.zqf",
                                     "KT4410R_DPmr446.zqf"};

// Damage as a hand edit, a bad disk or a wrong tool would do it, derived from
// a good file. Most kinds keep the file well-formed, so the damaged bytes get
// past the file reader into the image checks, the unpack and the repair.
class Damage {
public:
    explicit Damage(unsigned seed) : random_(seed) {}

    std::string Apply(const std::string& good)
    {
        std::string text = good;
        switch (Pick(7)) {
        case 0:  // bytes of the radio header and directory
            for (int k = 0, n = 1 + Pick(8); k < n; ++k) SetDataByte(text, Pick(0x400));
            break;
        case 1:  // bytes anywhere in the radio's memory
            for (int k = 0, n = 1 + Pick(16); k < n; ++k) SetDataByte(text, Pick(32128));
            break;
        case 2:  // the header word of a block descriptor set to a large value
            SetDataByte(text, Pick(0x400) & ~1, 0xFF);
            break;
        case 3:  // cut anywhere
            text.resize(Pick(static_cast<int>(text.size())));
            break;
        case 4:  // any character anywhere
            for (int k = 0, n = 1 + Pick(4); k < n; ++k) {
                text[static_cast<size_t>(Pick(static_cast<int>(text.size())))] = static_cast<char>(Pick(256));
            }
            break;
        case 5: {  // a line dropped or repeated
            const size_t at = LineStart(text, 3 + Pick(2000));
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
            if (Pick(2) == 0) {
                text.erase(at, line.size());
            } else {
                text.insert(at, line);
            }
            break;
        }
        default:  // the comment and map revision lines
            text.insert(LineStart(text, 1), Pick(2) ? "#MapRev=" + std::to_string(Pick(20) - 5) + "\n"
                                                    : "#Comment=" + std::string(static_cast<size_t>(Pick(300)), 'x') +
                                                          "\n");
            break;
        }
        return text;
    }

    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    // Line n (0: the header line) of the text.
    static size_t LineStart(const std::string& text, int n)
    {
        size_t at = 0;
        for (int i = 0; i < n && at < text.size(); ++i) {
            const size_t lf = text.find('\n', at);
            at = lf == std::string::npos ? text.size() : lf + 1;
        }
        return at;
    }

    // The shipped files hold 16 bytes a line after the three header lines.
    void SetDataByte(std::string& text, int address, int value = -1)
    {
        const size_t line = LineStart(text, 3 + address / 16);
        const size_t at = line + 6 + 2 * static_cast<size_t>(address % 16);
        if (at + 1 >= text.size()) {
            return;
        }
        static const char kHex[] = "0123456789ABCDEF";
        const int v = value >= 0 ? value : Pick(256);
        text[at] = kHex[v >> 4];
        text[at + 1] = kHex[v & 15];
    }

    std::mt19937 random_;
};

// Whatever a damaged file holds, opening it ends in a box or in a document;
// a refused file leaves the open document byte for byte, under its name and
// flag, and an accepted one can be saved and opened again.
TEST_F(FrameTest, DamagedShippedFilesNeverHurtTheOpenDocument)
{
    Start();
    Damage damage(20261212);
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 48; ++round) {
        const std::string good = ReadWhole(std::string(RS_BIN_DIR) + "/" + kShippedFiles[round % 4]);
        ASSERT_FALSE(good.empty());
        const std::string path = dir.Write("damaged.zqf", damage.Apply(good));
        const cmcEeprom before = Main().Working();
        const std::string nameBefore = Main().Document().FilePath();
        const bool modifiedBefore = Main().Document().IsModified();
        boxes.ClearHistory();

        const FileResult result = Main().Document().LoadFile(path);
        ASSERT_NE(result, FileResult::Cancelled) << "round " << round;
        if (result == FileResult::Failed) {
            ++refused;
            EXPECT_FALSE(boxes.History().empty()) << "round " << round << ": refused without a word";
            EXPECT_TRUE(Main().Working().Equals(before)) << "round " << round;
            EXPECT_EQ(Main().Document().FilePath(), nameBefore) << "round " << round;
            EXPECT_EQ(Main().Document().IsModified(), modifiedBefore) << "round " << round;
            continue;
        }
        ++accepted;
        EXPECT_EQ(Main().Document().FilePath(), path);
        EXPECT_FALSE(Main().Document().IsModified());
        if (accepted % 4 == 1) {
            const std::string copy = dir.File("copy.zqf");
            if (Main().Document().SaveFile(copy) == FileResult::Done) {
                const cmcEeprom saved = Main().Working();
                EXPECT_EQ(Main().Document().LoadFile(copy), FileResult::Done) << "round " << round;
                // Every byte but the working copy of the system block, which
                // only a clone write fills, comes back.
                for (int a = 0; a < indRadioLayout::kSystemBlock; ++a) {
                    ASSERT_EQ(Main().Working().GetByte(a), saved.GetByte(a)) << "round " << round << " byte " << a;
                }
            }
        }
    }
    // The damage reaches both ends: some files are refused, some get through.
    EXPECT_GT(accepted, 4);
    EXPECT_GT(refused, 4);
}

}  // namespace
