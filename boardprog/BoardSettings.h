#pragma once
#include <string>

namespace boardprog {

// The two-line settings file in the current folder: the serial port number,
// then the product index.
struct BoardSettings {
    int port = 1;
    int product = 3;
    bool operator==(const BoardSettings&) const = default;
};

constexpr const char* kSettingsFile = "Config.ini";
constexpr int kPortCount = 4;

// A missing or unreadable file gives port 1 and product 3; a port outside 1
// to 4 becomes 1 and a product outside 1 to 5 becomes 3.
BoardSettings ReadBoardSettings(const std::string& path);
// Writes "port CR LF product CR LF" through a temporary file; false on failure.
bool WriteBoardSettings(const std::string& path, const BoardSettings& settings);

}  // namespace boardprog
