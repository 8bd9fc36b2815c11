// Every text key the program asks for must stand in the shipped overlay: a
// missing one ends the program the first time it is looked up.
#include "core/cmcGTex.h"

#include "testsupport/FatalThrows.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kCodeFolders[] = {"kt4410r/core", "kt4410r/model", "kt4410r/ui", "kt4410r/app"};

// Keys whose code landed before the overlay file existed. Their entries
// (choice lists in cell mark-up, segment geometry) belong to the code that
// reads them; each is removed from here when its entry is added, and the test
// below fails once an entry exists so that the list only ever shrinks.
const std::set<std::string> kAwaitingEntries = {
};

// A literal names either an entry of its own or a list or layout whose
// entries carry a suffix; the choice-list cache reads name"_Cells", a menu
// built from a name reads name"_Body".
const char* const kEntrySuffixes[] = {"", "_Cells", "_Body"};

// Every "GI_..." string literal in the program's sources, with one file that uses it.
std::map<std::string, std::string> KeysUsedInCode()
{
    static const std::regex literal("\"(GI_[A-Za-z0-9_]+)\"");
    std::map<std::string, std::string> keys;
    for (const char* folder : kCodeFolders) {
        const fs::path root = fs::path(RS_SOURCE_DIR) / folder;
        // A moved folder must not quietly leave its keys unchecked.
        if (!fs::exists(root)) {
            ADD_FAILURE() << "no code folder " << root;
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            const std::string text = testsupport::TempDir::Read(entry.path().string());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                keys.emplace((*it)[1].str(), fs::relative(entry.path(), RS_SOURCE_DIR).string());
            }
        }
    }
    return keys;
}

std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(testsupport::TempDir::Read(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || (more == 1 && c < 0xC2) || i + more >= text.size() + (more == 0 ? 1 : 0)) {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += 1 + more;
    }
    return true;
}

const std::string kShipped[] = {std::string(RS_BIN_DIR) + "/KT4410R.OVL", std::string(RS_BIN_DIR) + "/KT4410RH.OVL"};

TEST(OverlayKeys, EveryKeyTheCodeAsksForIsShipped)
{
    const auto used = KeysUsedInCode();
    // The scan itself must work: this key is certainly asked for.
    ASSERT_TRUE(used.count("GI_Sys_AppTitle"));

    // Help topics are asked of the help store, so either file may ship a key.
    cmcGTex store;
    ASSERT_TRUE(store.Open(kShipped[0]));
    cmcGTex helpStore;
    ASSERT_TRUE(helpStore.Open(kShipped[1]));
    const auto shipped = [&store, &helpStore](const std::string& name) {
        for (cmcGTex* s : {&store, &helpStore}) {
            for (const char* suffix : kEntrySuffixes) {
                testsupport::FatalThrows fatal;
                try {
                    s->Get(name + suffix);
                    return true;
                } catch (const platform::FatalFailure&) {
                }
            }
        }
        return false;
    };
    std::string missing;
    std::string nowShipped;
    for (const auto& [key, file] : used) {
        const bool awaited = kAwaitingEntries.count(key) != 0;
        if (shipped(key) && awaited) {
            nowShipped += " " + key;
        } else if (!shipped(key) && !awaited) {
            missing += "  " + key + " (used in " + file + ")\n";
        }
    }
    EXPECT_TRUE(missing.empty()) << "keys missing from data/KT4410R.OVL:\n" << missing;
    EXPECT_TRUE(nowShipped.empty()) << "shipped now, take them off kAwaitingEntries:" << nowShipped;
}

// Two entries of one key would hide the second silently; an entry after the
// end marker is never found; CR or bad UTF-8 would show in the windows.
TEST(OverlayKeys, ShippedFilesAreWellFormed)
{
    for (const auto& file : kShipped) {
        SCOPED_TRACE(file);
        const std::string bytes = testsupport::TempDir::Read(file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(IsUtf8(bytes));
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        EXPECT_EQ(bytes.back(), '\n');

        std::set<std::string> keys;
        std::string duplicates;
        bool ended = false;
        for (const auto& line : Lines(file)) {
            if (line.size() < 2 || line[0] != '#') {
                continue;
            }
            EXPECT_FALSE(ended) << "entry after the end marker: " << line;
            // A key is one word: a blank or a quote means text slipped into a key line.
            if (line.rfind("#//", 0) != 0) {
                EXPECT_EQ(line.find_first_of(" \"", 1), std::string::npos) << "not a key line: " << line;
            }
            if (line == "#End_Of_Ovl") {
                ended = true;
            } else if (line.rfind("#//", 0) != 0 && !keys.insert(line.substr(1)).second) {
                duplicates += " " + line.substr(1);
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(duplicates.empty()) << "keys written twice:" << duplicates;
    }
}

}  // namespace
