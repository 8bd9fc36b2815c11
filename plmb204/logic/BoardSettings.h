#pragma once
#include <string>

namespace plmb204 {

// The two-line settings file in the current folder: the serial port number,
// then the product index.
struct BoardSettings {
    int port = 1;
    int product = 3;
    bool operator==(const BoardSettings&) const = default;
};

constexpr const char* kSettingsFile = "Config.ini";
constexpr int kPortCount = 4;       // ports the Serial Port menu offers
constexpr int kHighestPort = 255;   // highest port number a file may name

// What cannot be read gives its default: port 1, product 3. A port past the
// menu's four (an adapter on COM7) is kept; a port outside 1 to 255 becomes 1
// and a product outside 1 to 5 becomes 3. A file with only the port line
// keeps its port.
BoardSettings ReadBoardSettings(const std::string& path);
// Writes "port CR LF product CR LF" through a temporary file; false on failure.
bool WriteBoardSettings(const std::string& path, const BoardSettings& settings);

}  // namespace plmb204
