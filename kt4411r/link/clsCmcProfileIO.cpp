/*
 * Reads and writes typed values in a profile file of "[section]" and "key=value" lines, always in
 * the file path_ + name_ and the section section_. Each load reads the whole file and finds the
 * key in the section, matching names without regard to case. It then cuts the text at the first
 * NUL, to 254 characters and before trailing spaces, and parses it. A missing key falls back to
 * the given default, or else to the variable's own value turned into text. Each save rereads all
 * lines and either replaces the first matching key, inserts the key after the section's last
 * non-blank line, or appends a new section. It then rewrites the whole file through a ".tmp" file
 * that is renamed over it.
 */
#include "link/clsCmcProfileIO.h"

#include "platform/FatalError.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kt4411r {
namespace {

// Longest text a read keeps; characters past it are dropped before parsing.
constexpr size_t kValueLimit = 254;

// Both separators are accepted, so paths built with either style split the same way.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Trim(const std::string& text)
{
    // Trims spaces, tabs and CR only; text of nothing but these gives an empty string.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Each byte is cast to unsigned char because std::tolower on a negative char value is
        // undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> ReadLines(const std::string& file)
{
    std::vector<std::string> lines;
    // A file that cannot be opened yields no lines, so a read finds nothing and a write produces a
    // file with only the new section.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the CR of CRLF endings so keys and section names compare without it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "[name]" lines open a section; returns the name or nothing.
std::optional<std::string> SectionOf(const std::string& line)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    // For example "  [ Radio ] " gives "Radio"; "[]" gives an empty name.
    return Trim(t.substr(1, t.size() - 2));
}

std::optional<std::pair<std::string, std::string>> KeyOf(const std::string& line)
{
    // Splits at the first '=', so a value may itself hold '='; a line without '=' is neither key
    // nor value.
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return std::make_pair(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
}

std::optional<double> ParseNumber(const std::string& text)
{
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be consumed and finite, so "12abc", "inf" and "nan" are all
    // rejected.
    if (end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

template <typename Int>
std::optional<Int> ParseInteger(const std::string& text, double lo, double hi)
{
    const auto v = ParseNumber(text);
    if (!v) return std::nullopt;
    const double r = std::nearbyint(*v);  // halves to even, as the conversion of the format does
    // The range check is on the rounded value: for int16, "32767.4" rounds to 32767 and passes,
    // while "32767.6" rounds to 32768 and fails.
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<Int>(r);
}

std::string NumberText(double v)
{
    char buf[64];
    // 15 significant digits, so 0.1 writes as "0.1" rather than as its full binary expansion.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::optional<ProfileDate> ParseDate(const std::string& t)
{
    // Fields sit at fixed positions in exactly 19 characters; the separator characters between
    // them are not checked, and day is only limited to 1-31 whatever the month.
    if (t.size() != 19) return std::nullopt;
    auto num = [&](size_t at, size_t len) -> std::optional<int> {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    auto y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return ProfileDate{*y, *mo, *d, *h, *mi, *s};
}

}  // namespace

void clsCmcProfileIO::SetCurrentPath()
{
    path_ = platform::ProgramFolder();
    // A trailing separator is added so that GetMyProfile can join path_ and name_ directly.
    if (path_.empty() || !IsSeparator(path_.back())) path_ += '/';
}

void clsCmcProfileIO::SetFullPath(const std::string& file)
{
    path_ = GetPathName(file);
    // GetPathName returns the folder without a trailing separator; a backslash is added if the
    // file name used any backslash, otherwise '/'.
    if (path_.empty() || !IsSeparator(path_.back())) path_ += file.find('\\') != std::string::npos ? '\\' : '/';
    name_ = GetFileName(file);
}

std::string clsCmcProfileIO::StripTerminator(const std::string& text)
{
    // Keeps the text before the first NUL; with no NUL, find gives npos and the whole text is
    // kept.
    return text.substr(0, text.find('\0'));
}

std::string clsCmcProfileIO::GetFileName(const std::string& path)
{
    const auto sep = path.find_last_of("\\/");
    if (sep != std::string::npos) return path.substr(sep + 1);
    // With no separator, a drive-style prefix such as "C:Profile.INI" is cut at the last colon.
    const auto colon = path.rfind(':');
    return colon == std::string::npos ? path : path.substr(colon + 1);
}

std::string clsCmcProfileIO::GetPathName(const std::string& file)
{
    const auto sep = file.find_last_of("\\/");
    // A bare file name resolves to the program folder, trimmed of trailing separators but never
    // below one character, so a root "/" survives.
    if (sep == std::string::npos) {
        std::string folder = platform::ProgramFolder();
        while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
        return folder;
    }
    return file.substr(0, sep);
}

std::string clsCmcProfileIO::FormatDate(const ProfileDate& d)
{
    char buf[40];
    // Every field is zero-padded, so in-range values always give the 19 characters that ParseDate
    // expects.
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d-%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::optional<std::string> clsCmcProfileIO::ReadValue(const std::string& file, const std::string& section,
                                                      const std::string& key)
{
    bool inSection = false;
    for (const auto& line : ReadLines(file)) {
        if (auto name = SectionOf(line)) {
            // Each section header sets or clears inSection, so a section that appears twice is
            // searched in both places and the first matching key wins.
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto kv = KeyOf(line); kv && SameName(kv->first, key)) return kv->second;
    }
    return std::nullopt;
}

bool clsCmcProfileIO::WriteValue(const std::string& file, const std::string& section, const std::string& key,
                                 const std::string& value)
{
    auto lines = ReadLines(file);
    const std::string entry = key + "=" + value;
    bool inSection = false;
    bool done = false;
    // Stays -1 when the section never appears, which selects the append branch below.
    long sectionEnd = -1;  // index after the last line of the wanted section
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (auto name = SectionOf(lines[i])) {
            inSection = SameName(*name, section);
            // Each matching header moves the insertion point, so with a repeated section the new
            // key goes into the last copy.
            if (inSection) sectionEnd = static_cast<long>(i) + 1;
            continue;
        }
        if (!inSection) continue;
        if (auto kv = KeyOf(lines[i]); kv && SameName(kv->first, key)) {
            lines[i] = entry;
            done = true;
        } else if (!Trim(lines[i]).empty()) {
            // Only non-blank lines move the insertion point, so a new key lands after the
            // section's content and before any blank lines that follow it.
            sectionEnd = static_cast<long>(i) + 1;
        }
    }
    if (!done && sectionEnd >= 0) {
        // Inserts at the index after the section's last content line, or right after the header if
        // the section is empty.
        lines.insert(lines.begin() + sectionEnd, entry);
    } else if (!done) {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    // The new profile is written beside the old one and takes its place only
    // when complete; a temporary file that cannot take its place goes.
    const std::string temp = file + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Every line is written with CRLF, whatever endings the file had before.
        for (const auto& line : lines) out << line << "\r\n";
        // The flush result reports whether every line reached the stream; only then is the rename
        // tried.
        written = static_cast<bool>(out.flush());
    }
    if (written && std::rename(temp.c_str(), file.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

std::optional<std::string> clsCmcProfileIO::ReadText(const std::string& key, const std::string& def) const
{
    // The default applies only when the key is absent; a key present with an empty value still
    // gives nothing.
    std::string text = ReadValue(GetMyProfile(), section_, key).value_or(def);
    text = StripTerminator(text).substr(0, kValueLimit);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Empty or all-space text counts as no value, so the caller's variable is left unchanged.
    if (text.empty()) return std::nullopt;
    return text;
}

// Integers are written in decimal, doubles with NumberText and bools as "1" or "0"; each call
// rewrites the whole file.
bool clsCmcProfileIO::saveData(const std::string& key, int32_t value)
{
    return WriteValue(GetMyProfile(), section_, key, std::to_string(value));
}

bool clsCmcProfileIO::saveData(const std::string& key, double value)
{
    return WriteValue(GetMyProfile(), section_, key, NumberText(value));
}

bool clsCmcProfileIO::saveData(const std::string& key, bool value)
{
    return WriteValue(GetMyProfile(), section_, key, value ? "1" : "0");
}

bool clsCmcProfileIO::saveData(const std::string& key, const std::string& value)
{
    return WriteValue(GetMyProfile(), section_, key, value);
}

bool clsCmcProfileIO::saveData(const std::string& key, const ProfileDate& value)
{
    return WriteValue(GetMyProfile(), section_, key, FormatDate(value));
}

bool clsCmcProfileIO::loadData(const std::string& key, int16_t& value, std::optional<int16_t> def)
{
    // With no def, the fallback is the variable's current value as text, so a missing key
    // re-parses that value and returns true with the variable unchanged.
    const auto text = ReadText(key, std::to_string(def.value_or(value)));
    const auto v = text ? ParseInteger<int16_t>(*text, -32768, 32767) : std::nullopt;
    if (!v) return false;
    value = *v;
    return true;
}

bool clsCmcProfileIO::loadData(const std::string& key, int32_t& value, std::optional<int32_t> def)
{
    const auto text = ReadText(key, std::to_string(def.value_or(value)));
    // The bounds are the int32 limits, given as doubles so they can be compared with the rounded
    // value.
    const auto v = text ? ParseInteger<int32_t>(*text, -2147483648.0, 2147483647.0) : std::nullopt;
    if (!v) return false;
    value = *v;
    return true;
}

bool clsCmcProfileIO::loadData(const std::string& key, double& value, std::optional<double> def)
{
    const auto text = ReadText(key, NumberText(def.value_or(value)));
    const auto v = text ? ParseNumber(*text) : std::nullopt;
    if (!v) return false;
    value = *v;
    return true;
}

bool clsCmcProfileIO::loadData(const std::string& key, bool& value, std::optional<bool> def)
{
    const auto text = ReadText(key, def.value_or(value) ? "1" : "0");
    if (!text) return false;
    // Any text other than exactly "0" reads as true, for example "false" or "00".
    value = *text != "0";
    return true;
}

bool clsCmcProfileIO::loadData(const std::string& key, std::string& value, std::optional<std::string> def)
{
    const auto text = ReadText(key, def.value_or(value));
    if (!text) return false;
    value = *text;
    return true;
}

bool clsCmcProfileIO::loadData(const std::string& key, ProfileDate& value, std::optional<ProfileDate> def)
{
    // A date that fails ParseDate returns false and leaves value as it was.
    const auto text = ReadText(key, FormatDate(def.value_or(value)));
    const auto v = text ? ParseDate(*text) : std::nullopt;
    if (!v) return false;
    value = *v;
    return true;
}

}  // namespace kt4411r
