/*
 * Parses and prints the "baud,parity,data,stop" line settings and maps a port number to its device
 * path. Parse splits on every comma, requires exactly four fields and trims spaces around each. It
 * accepts only a positive baud, parity n/e/o/m/s in either case, 5 to 8 data bits and 1 or 2 stop
 * bits; any other input yields no value.
 */
#include "platform/SerialPort.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> SplitComma(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto comma = text.find(',', start);
        // An empty field between commas stays as an empty part, so "9600,,8,1" has four parts and
        // fails later on its parity.
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ') {
        ++first;
    }
    while (last > first && last[-1] == ' ') {
        --last;
    }
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Rejects anything but a plain integer, including an empty or all-space field and a value out
    // of int range.
    if (ec != std::errc() || ptr != last || first == last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<SerialSettings> SerialSettings::Parse(const std::string& text)
{
    const auto parts = SplitComma(text);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    SerialSettings s;
    auto baud = ParseInt(parts[0]);
    auto data = ParseInt(parts[2]);
    auto stop = ParseInt(parts[3]);
    std::string parity = parts[1];
    while (!parity.empty() && parity.front() == ' ') parity.erase(parity.begin());
    while (!parity.empty() && parity.back() == ' ') parity.pop_back();
    if (!baud || !data || !stop || parity.size() != 1) {
        return std::nullopt;
    }
    // Folding with 0x20 lowercases a letter, so "E" is stored as 'e'.
    const char p = static_cast<char>(parity[0] | 0x20);
    if (p != 'n' && p != 'e' && p != 'o' && p != 'm' && p != 's') {
        return std::nullopt;
    }
    if (*baud <= 0 || *data < 5 || *data > 8 || (*stop != 1 && *stop != 2)) {
        return std::nullopt;
    }
    s.baud = *baud;
    s.parity = p;
    s.dataBits = *data;
    s.stopBits = *stop;
    return s;
}

std::string SerialSettings::ToString() const
{
    return std::to_string(baud) + "," + std::string(1, parity) + "," + std::to_string(dataBits) + "," +
           std::to_string(stopBits);
}

std::string SerialDeviceForPort(int portNumber)
{
    const std::string name = "COM" + std::to_string(portNumber);
    if (const char* env = std::getenv(name.c_str()); env != nullptr && *env != '\0') {
        return env;
    }
    // Port 1 maps to /dev/ttyS0, port 2 to /dev/ttyS1.
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

}  // namespace platform
