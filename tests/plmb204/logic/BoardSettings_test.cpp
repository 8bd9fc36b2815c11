/*
 * Checks that a port and product written to the settings file read back unchanged. It also checks
 * what reading gives for a file that is missing, damaged, quoted, out of range or cut short.
 */
#include "logic/BoardSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace plmb204;
namespace fs = std::filesystem;

TEST(BoardSettings, RoundTripAndFallbacks)
{
    const fs::path dir = fs::temp_directory_path() / "boardsettings_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / kSettingsFile).string();

    // With no file, reading gives port 1 and product 3.
    EXPECT_EQ(ReadBoardSettings(path), (BoardSettings{1, 3}));  // missing file
    ASSERT_TRUE(WriteBoardSettings(path, {4, 5}));
    std::ifstream in(path, std::ios::binary);
    // The file holds two CRLF-terminated lines, port then product. The binary stream reads the
    // bytes exactly as written.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "4\r\n5\r\n");
    EXPECT_EQ(ReadBoardSettings(path), (BoardSettings{4, 5}));

    // Bare LF and quoted values are accepted. A numeric port of 0, below 0 or above 255 becomes 1
    // and keeps a valid product. A product past the list becomes 3. A port line that is not a
    // number gives both defaults.
    const std::pair<const char*, BoardSettings> cases[] = {
        {"2\n1\n", {2, 1}},        {"0\r\n2\r\n", {1, 2}},
        {"3\r\n9\r\n", {3, 3}},    {"\"2\"\r\n\"5\"", {2, 5}}, {"x\r\n4\r\n", {1, 3}},
        {"", {1, 3}},
        // A port past the menu's four is the user's adapter: kept.
        {"7\r\n3\r\n", {7, 3}},    {"255\r\n1\r\n", {255, 1}}, {"256\r\n1\r\n", {1, 1}}, {"-2\r\n1\r\n", {1, 1}},
        // Only the port line: its port, the default product.
        {"2\r\n", {2, 3}},         {"3", {3, 3}},            {"4\r\nx\r\n", {4, 3}},
    };
    for (const auto& [text, expected] : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(ReadBoardSettings(path), expected) << text;
    }
    // Writing into a folder that does not exist reports failure.
    EXPECT_FALSE(WriteBoardSettings((dir / "missing" / kSettingsFile).string(), {1, 1}));
    fs::remove_all(dir);
}
