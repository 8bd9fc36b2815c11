#include "core/cmcGTex.h"

#include "platform/FatalError.h"

#include <algorithm>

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
    if (mode_ == Mode::File && !path_.empty()) {
        file_.reset(std::fopen(path_.c_str(), "rb"));
        open_ = file_ != nullptr;
    } else {
        open_ = mode_ == Mode::Strings;
    }
    position_ = 0;
    if (!open_) {
        scanning_ = false;
    }
    return open_;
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
    } else if (!file_ || std::fseek(file_.get(), position, SEEK_SET) != 0) {
        return false;
    }
    position_ = position;
    return true;
}

// One line of the file from the current position, without its line end. A
// carriage return right before the line feed belongs to the line end, so files
// written with CR LF read like LF files.
bool cmcGTex::ReadRawLine(std::string& line)
{
    line.clear();
    if (!file_ || std::fseek(file_.get(), position_, SEEK_SET) != 0) {
        return false;
    }
    bool ended = false;
    while (static_cast<int>(line.size()) < kMaxLine) {
        const int c = getc_unlocked(file_.get());  // the file is this reader's alone
        if (c == EOF) {
            break;
        }
        if (c == '\n') {
            ended = true;
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!ended && line.empty()) {
        return false;  // end of the file (or a read error)
    }
    if (ended && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const long after = std::ftell(file_.get());
    if (after < 0) {
        return false;
    }
    position_ = after;
    return true;
}

bool cmcGTex::ReadCachedLine(std::string& line)
{
    auto hit = std::find_if(cache_.begin(), cache_.end(),
                            [this](const CachedLine& entry) { return entry.start == position_; });
    if (hit != cache_.end()) {
        line = hit->text;
        position_ += hit->length;
        cache_.splice(cache_.begin(), cache_, hit);
        return true;
    }
    const long start = position_;
    if (!ReadRawLine(line)) {
        return false;
    }
    if (static_cast<int>(cache_.size()) >= kCacheLines) {
        cache_.pop_back();
    }
    cache_.push_front(CachedLine{start, position_ - start, line});
    return true;
}

bool cmcGTex::ReadLine(std::string& line, bool cached)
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
    return cached ? ReadCachedLine(line) : ReadRawLine(line);
}

// Reads one more line of the key scan; true when it was the key line sought.
bool cmcGTex::ScanStep(std::string_view sought)
{
    std::string line;
    if (!Seek(scanPosition_) || !ReadLine(line, false)) {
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
        if (!ReadLine(text, true)) {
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
