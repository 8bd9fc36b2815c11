/*
 * Reads and writes the two-line settings file. Reading trims each line and parses it as a whole
 * integer, falling back to defaults. Writing goes through a temporary file that is then renamed
 * over the target.
 */
#include "logic/BoardSettings.h"

#include "logic/BoardProduct.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace plmb204 {
namespace {

std::optional<int> ParseItem(std::string item)
{
    // The lambda is true for characters to keep, and quotes are trimmed like spaces, so a line
    // "\"3\"\r" gives 3.
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '"'; };
    while (!item.empty() && !notSpace(item.back())) item.pop_back();
    size_t first = 0;
    while (first < item.size() && !notSpace(item[first])) ++first;
    item.erase(0, first);
    int value = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The whole trimmed text must be a number (from_chars allows a leading minus), so "3x" or an
    // empty line gives nothing.
    if (ec != std::errc() || end != item.data() + item.size() || item.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

BoardSettings ReadBoardSettings(const std::string& path)
{
    BoardSettings settings;
    std::ifstream in(path, std::ios::binary);
    std::string portLine;
    std::string productLine;
    if (!in || !std::getline(in, portLine)) {
        return settings;
    }
    const auto port = ParseItem(portLine);
    if (!port) {
        // An unreadable port line skips the product line too, so both defaults are returned.
        return settings;
    }
    // A port of 0 or 256 becomes 1, while 7 is kept.
    settings.port = *port >= 1 && *port <= kHighestPort ? *port : 1;
    if (std::getline(in, productLine)) {
        const auto product = ParseItem(productLine);
        settings.product = product && IsProductIndex(*product) ? *product : kDefaultProduct;
    }
    return settings;
}

bool WriteBoardSettings(const std::string& path, const BoardSettings& settings)
{
    namespace fs = std::filesystem;
    fs::path temp(path);
    // The process id in the temporary name keeps two running copies from sharing one temporary
    // file.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << settings.port << "\r\n" << settings.product << "\r\n";
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, so the old file stays whole until the
    // new one is fully written.
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace plmb204
