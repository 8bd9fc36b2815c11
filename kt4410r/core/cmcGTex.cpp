#include "core/cmcGTex.h"

#include "platform/FatalError.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {
constexpr off_t kReserveLimit = 64 << 20;  // a larger file grows as it is read
}  // namespace

cmcGTex::cmcGTex() = default;
cmcGTex::~cmcGTex() = default;

bool cmcGTex::Open(const std::string& path)
{
    if (mode_ != Mode::Unset) {
        return false;
    }
    path_ = path;
    mode_ = Mode::File;
    return true;
}

bool cmcGTex::UseStrings(std::vector<std::string> lines)
{
    if (mode_ != Mode::Unset) {
        return false;
    }
    lines_ = std::move(lines);
    mode_ = Mode::Strings;
    return true;
}

bool cmcGTex::OpenSource()
{
    triedOpen_ = true;
    open_ = mode_ == Mode::Strings;
    if (mode_ == Mode::File && !path_.empty()) {
        open_ = ReadWholeFile();
    }
    position_ = 0;
    if (!open_) {
        scanning_ = false;
    }
    return open_;
}

// Takes the file's bytes into text_. A read error part-way keeps what came
// before it, as reading line by line would have.
bool cmcGTex::ReadWholeFile()
{
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Room for the whole file at once: growing to it would copy it twice.
    struct stat st {};
    if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < kReserveLimit) {
        text_.reserve(static_cast<size_t>(st.st_size));
    }
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text_.append(chunk, n);
    }
    std::fclose(file);
    return true;
}

bool cmcGTex::Seek(long position)
{
    if (position < 0) {
        return false;
    }
    if (mode_ == Mode::Strings) {
        if (position > static_cast<long>(lines_.size())) {
            return false;
        }
    } else if (position > static_cast<long>(text_.size())) {
        return false;
    }
    position_ = position;
    return true;
}

// One line of the file from the current position, without its line end. A
// carriage return right before the line feed belongs to the line end, so files
// written with CR LF read like LF files. A line longer than kMaxLine is read
// as several.
bool cmcGTex::ReadFileLine(std::string& line)
{
    line.clear();
    const size_t start = static_cast<size_t>(position_);
    if (start >= text_.size()) {
        return false;  // end of the file
    }
    // A line feed right after kMaxLine characters starts the next line, an
    // empty one.
    const size_t limit = std::min(text_.size(), start + static_cast<size_t>(kMaxLine));
    const size_t feed = std::string_view(text_).substr(0, limit).find('\n', start);
    const bool ended = feed != std::string_view::npos;
    const size_t stop = ended ? feed : limit;
    line.assign(text_, start, stop - start);
    if (ended && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    position_ = static_cast<long>(ended ? stop + 1 : stop);
    return true;
}

bool cmcGTex::ReadLine(std::string& line)
{
    if (!open_) {
        return false;
    }
    if (mode_ == Mode::Strings) {
        if (position_ < 0 || position_ >= static_cast<long>(lines_.size())) {
            return false;
        }
        const std::string& source = lines_[static_cast<size_t>(position_)];
        line.assign(source, 0, std::min(source.find('\n'), static_cast<size_t>(kMaxLine)));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++position_;
        return true;
    }
    return ReadFileLine(line);
}

// Reads one more line of the key scan; true when it was the key line sought.
bool cmcGTex::ScanStep(std::string_view sought)
{
    std::string line;
    if (!Seek(scanPosition_) || !ReadLine(line)) {
        scanning_ = false;
        return false;
    }
    scanPosition_ = position_;
    if (line.size() < 2 || line[0] != '#') {
        return false;
    }
    const std::string_view key = std::string_view(line).substr(1);
    index_.push_back(KeyNode{std::string(key), position_, 0, position_});
    if (key == kEndKey) {
        scanning_ = false;
    }
    return key == sought;
}

cmcGTex::KeyNode* cmcGTex::FindKey(std::string_view key)
{
    if (!triedOpen_) {
        OpenSource();
    }
    int place = 0;
    for (auto it = index_.begin(); it != index_.end(); ++it, ++place) {
        if (it->key == key) {
            if (place >= kFrontZone) {
                index_.splice(index_.begin(), index_, it);
            }
            return &*it;
        }
    }
    while (scanning_) {
        if (ScanStep(key)) {
            return &index_.back();
        }
    }
    return nullptr;
}

bool cmcGTex::HasKey(std::string_view key)
{
    return FindKey(key) != nullptr && open_;
}

std::string cmcGTex::GetLine(std::string_view key, int n)
{
    KeyNode* node = FindKey(key);
    if (node == nullptr || !open_ || n < 0) {
        Fail(key);
    }
    const bool restart = n < node->nextLine;
    int line = restart ? 0 : node->nextLine;
    if (!Seek(restart ? node->line0 : node->nextPos)) {
        Fail(key);
    }
    std::string text;
    for (; line <= n; ++line) {
        if (!ReadLine(text)) {
            Fail(key);
        }
    }
    node->nextLine = n + 1;
    node->nextPos = position_;
    return text;
}

std::string cmcGTex::GetMessage(std::string_view key)
{
    std::string message;
    for (int n = 0;; ++n) {
        std::string line = GetLine(key, n);
        if (!line.empty() && line[0] == '#') {
            return message;
        }
        if (n > 0) {
            message += '\n';
        }
        message += line;
    }
}

void cmcGTex::Fail(std::string_view key) const
{
    platform::Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
}
