#include "core/cmcZqfFile.h"

#include "core/StringHelpers.h"
#include "core/TextStores.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kCommentTag = "Comment=";
constexpr const char* kMapRevTag = "MapRev=";
constexpr size_t kMapRevNumberAt = 8;  // right after "#MapRev="

const char* const kResultKeys[] = {
    nullptr,
    "GI_Mess_FileErr_FileOpen",
    "GI_Mess_FileErr_FileAccess",
    "GI_Mess_FileErr_Model",
    "GI_Mess_FileErr_Extra",
    "GI_Mess_FileErr_MapRev",
    "GI_Mess_FileErr_Format",
    "GI_Mess_FileErr_Coverage",
    "GI_Mess_FileErr_Data",
    "GI_Mess_FileErr_Newer",
};

int HexNumber(const std::string& text, size_t at, size_t digits)
{
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        value = value * 16 + HexDigitValue(text[i]);
    }
    return value;
}

// Each character's value as a hexadecimal digit, -1 for any other.
constexpr std::array<int8_t, 256> kHexValue = [] {
    std::array<int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[static_cast<size_t>(c)] = static_cast<int8_t>(HexDigitValue(static_cast<char>(c)));
    }
    return values;
}();

int HexValue(char c)
{
    return kHexValue[static_cast<unsigned char>(c)];
}

// The lines of a clone file, read a block at a time: a file of a whole image
// is some 80,000 characters, read at every start of the program.
class LineReader {
public:
    explicit LineReader(std::FILE* file) : file_(file) {}

    // One line without its line end (LF, or CR LF from files made elsewhere);
    // a last line without a line feed is read whole. Lines longer than the
    // limit are cut, the rest skipped. False at the end of the file (or at a
    // read error, which the stream keeps).
    bool Next(std::string& line)
    {
        line.clear();
        if (at_ == end_ && !Fill()) {
            return false;
        }
        for (;;) {
            const char* begin = block_.data() + at_;
            const size_t left = end_ - at_;
            const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', left));
            const size_t length = feed != nullptr ? static_cast<size_t>(feed - begin) : left;
            line.append(begin, std::min(length, cmcZqfFile::kMaxKeptLine - line.size()));
            at_ += length;
            if (feed != nullptr) {
                ++at_;
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return true;
            }
            if (!Fill()) {
                return true;
            }
        }
    }

private:
    bool Fill()
    {
        at_ = 0;
        end_ = std::fread(block_.data(), 1, block_.size(), file_);
        return end_ > 0;
    }

    std::FILE* file_;
    std::array<char, 16384> block_;
    size_t at_ = 0;
    size_t end_ = 0;
};

void AppendHex(std::string& out, int value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xF]);
    }
}

// A file that exists and that nobody may write (or that this process may not
// write) is the user's to protect: a save must not replace it.
bool IsProtected(const std::string& path, const struct stat& st)
{
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return S_ISREG(st.st_mode) && ((st.st_mode & kAnyWrite) == 0 || ::access(path.c_str(), W_OK) != 0);
}

// Writes contents to a new file beside path and renames it over path. A
// replaced file keeps its permission bits.
int SaveReplacing(const std::string& path, const std::string& contents)
{
    struct stat existing {};
    const bool replaces = ::stat(path.c_str(), &existing) == 0;
    if (replaces && IsProtected(path, existing)) {
        return cmcZqfFile::kOpenFailed;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return cmcZqfFile::kOpenFailed;
        }
    }
    if (fd < 0) {
        return cmcZqfFile::kOpenFailed;
    }
    bool ok = !replaces || !S_ISREG(existing.st_mode) || ::fchmod(fd, existing.st_mode & 07777) == 0;
    for (size_t done = 0; ok && done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return cmcZqfFile::kWriteFailed;
    }
    return cmcZqfFile::kOk;
}

}  // namespace

void cmcZqfFile::AttachRange(cmcEeprom& image, int first, int last)
{
    image_ = &image;
    rangeFirst_ = std::max(first, 0);
    rangeLast_ = std::min(last, image.Size() - 1);
    const size_t bytes = (static_cast<size_t>(image.Size()) + 7) / 8;
    written_.assign(bytes, 0);
    required_.assign(bytes, 0);
    Mark(required_, 0, image.Size() - 1);
}

void cmcZqfFile::SetMapRevCallback(MapRevCheck check, void* userData)
{
    mapRevCheck_ = std::move(check);
    mapRevUser_ = userData;
}

void cmcZqfFile::SetHeaderCallback(HeaderCheck check, void* userData)
{
    headerCheck_ = std::move(check);
    headerUser_ = userData;
}

void cmcZqfFile::Mark(std::vector<uint8_t>& bitmap, int first, int last)
{
    if (first < 0 || last < first || static_cast<size_t>(last / 8) >= bitmap.size()) {
        return;
    }
    // Bit by bit up to a byte boundary, whole bytes, then the last bits: the
    // whole image is marked at every read.
    int a = first;
    for (; a <= last && a % 8 != 0; ++a) {
        bitmap[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1u << (a % 8));
    }
    if (last - a >= 7) {
        const int wholeBytes = (last - a + 1) / 8;
        std::fill_n(bitmap.begin() + a / 8, wholeBytes, uint8_t{0xFF});
        a += wholeBytes * 8;
    }
    for (; a <= last; ++a) {
        bitmap[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1u << (a % 8));
    }
}

// A data line holds a 4-digit address, so an image address above FFFF could
// never be read back.
bool cmcZqfFile::RangeInside(const cmcRange& range) const
{
    return range.first >= 0 && range.last < ImageSize() && range.last <= 0xFFFF;
}

int cmcZqfFile::CheckWriteRanges(const cmcRangeList& ranges) const
{
    for (const cmcRange& range : ranges) {
        if (range.IsEnd()) {
            break;
        }
        if (!RangeInside(range)) {
            return kOutside;
        }
    }
    return kOk;
}

std::string cmcZqfFile::Contents(const cmcRangeList& ranges) const
{
    std::string out;
    AppendHex(out, modelCode_, 4);
    AppendHex(out, subCode_, 4);
    out += '\n';
    // A line break inside the comment would turn the rest of it into a data
    // line and make the file unreadable.
    std::string comment = comment_;
    for (char& c : comment) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    out += formatFlag_ == 1 ? "#" + std::string(kCommentTag) + comment + "\n" : "#" + comment + "\n";
    out += "#" + std::string(kMapRevTag) + std::to_string(mapRev_) + "\n";
    for (const cmcRange& range : ranges) {
        if (range.IsEnd()) {
            break;
        }
        for (int c = range.first; c <= range.last;) {
            const int n = std::min(kBlockSize - c % kBlockSize, range.last - c + 1);
            AppendHex(out, c, 4);
            AppendHex(out, n, 2);
            for (int i = 0; i < n; ++i) {
                AppendHex(out, image_->GetByte(c + i), 2);
            }
            out += '\n';
            c += n;
        }
    }
    return out;
}

int cmcZqfFile::Write(const std::string& path, const cmcRangeList& ranges)
{
    int code = CheckWriteRanges(ranges);
    if (code == kOk) {
        code = SaveReplacing(path, Contents(ranges));
    }
    ShowResult(code, "GI_Mess_FileErr_SaveHeadline");
    return code;
}

int cmcZqfFile::CheckHeader(const std::string& line)
{
    if (line.size() != 8) {
        return kMalformed;
    }
    for (char c : line) {
        if (c < '0' || c > '9') {
            return kMalformed;
        }
    }
    const int model = HexNumber(line, 0, 4);
    const int sub = HexNumber(line, 4, 4);
    if (headerCheck_) {
        int code = kOk;
        if (headerCheck_(headerUser_, model, sub, code)) {
            return kOk;
        }
        // A refusal must never read as success.
        return code >= kOpenFailed && code <= kNewer ? code : kModelDiffers;
    }
    if (model != modelCode_) {
        return kModelDiffers;
    }
    return sub != subCode_ ? kSubDiffers : kOk;
}

void cmcZqfFile::ReadCommentLine(const std::string& line)
{
    if (line.find(kMapRevTag, 1) != std::string::npos) {
        mapRev_ = LeadingInteger(std::string_view(line).substr(std::min(kMapRevNumberAt, line.size())));
    }
    if (line.compare(1, std::strlen(kCommentTag), kCommentTag) == 0) {
        comment_ = line.substr(1 + std::strlen(kCommentTag));
    }
}

int cmcZqfFile::StoreDataLine(const std::string& line, cmcEeprom& target)
{
    // Pairs of hex digits: the address (two pairs), the count, then the
    // bytes. Any other character, or a count the line does not hold, makes
    // the line malformed; only a well-formed line can be outside the image.
    if (line.size() < 8 || line.size() > kMaxDataLine) {
        return kMalformed;
    }
    uint8_t pairs[kMaxDataLine / 2];
    for (size_t i = 0; i < line.size(); i += 2) {
        const int high = HexValue(line[i]);
        const int low = i + 1 < line.size() ? HexValue(line[i + 1]) : 0;
        if (high < 0 || low < 0) {
            return kMalformed;
        }
        pairs[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    const int address = pairs[0] * 256 + pairs[1];
    const int n = pairs[2];
    if (line.size() != static_cast<size_t>(6 + 2 * n)) {
        return kMalformed;
    }
    if (!target.IsBlockInside(address, n)) {
        return kOutside;
    }
    target.WriteBlock(address, pairs + 3, n);
    Mark(written_, address, address + n - 1);
    return kOk;
}

int cmcZqfFile::ReadLines(std::FILE* file, cmcEeprom& target)
{
    LineReader lines(file);
    std::string line;
    if (!lines.Next(line)) {
        // Nothing could be read at all: that is a file that cannot be
        // opened, not a malformed one.
        return std::ferror(file) ? kOpenFailed : kMalformed;
    }
    if (const int code = CheckHeader(line); code != kOk) {
        return code;
    }
    bool firstData = true;
    while (lines.Next(line)) {
        if (!line.empty() && line[0] == '#') {
            ReadCommentLine(line);
            continue;
        }
        if (firstData && formatFlag_ == 1 && !(mapRevCheck_ && mapRevCheck_(mapRevUser_, mapRev_))) {
            return kMapRevRefused;
        }
        firstData = false;
        if (const int code = StoreDataLine(line, target); code != kOk) {
            return code;
        }
    }
    return std::ferror(file) ? kOpenFailed : kOk;
}

int cmcZqfFile::Read(const std::string& path, const cmcRangeList* ranges)
{
    // The bytes go into a copy that replaces the image only when the whole
    // file was good.
    cmcEeprom target;
    if (image_ != nullptr) {
        target = *image_;
    }
    std::fill(written_.begin(), written_.end(), 0);
    const int savedMapRev = mapRev_;
    const std::string savedComment = comment_;

    // Only a plain file can be a clone file: a device or a named pipe would
    // never end, or never open.
    int code = kOpenFailed;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (FilePtr file(std::fopen(path.c_str(), "rb")); file) {
            code = ReadLines(file.get(), target);
        }
    }
    if (code == kOk && ranges != nullptr) {
        code = CheckCoverage(ranges);
    }
    if (code == kOk) {
        if (image_ != nullptr) {
            *image_ = target;
        }
    } else {
        mapRev_ = savedMapRev;
        comment_ = savedComment;
    }
    ShowFileResult(code);
    return code;
}

int cmcZqfFile::CheckCoverage(const cmcRangeList* ranges)
{
    if (ranges == nullptr || written_.empty()) {
        return kMissing;
    }
    std::fill(required_.begin(), required_.end(), 0);
    for (const cmcRange& range : *ranges) {
        if (range.IsEnd() || range.first < 0 || range.last >= ImageSize()) {
            break;
        }
        Mark(required_, range.first, range.last);
    }
    if (required_ == written_) {
        return kOk;
    }
    for (size_t i = 0; i < written_.size(); ++i) {
        if ((written_[i] & ~required_[i]) != 0) {
            return kOutside;
        }
    }
    return kMissing;
}

void cmcZqfFile::ShowFileResult(int code)
{
    ShowResult(code, "GI_Mess_FileErr_Headline");
}

void cmcZqfFile::ShowResult(int code, const char* headlineKey)
{
    if (code < kOpenFailed || code > kNewer) {
        return;
    }
    cmcGTex& texts = texts::Texts();
    const std::string text = texts.Get(headlineKey) + "\n\n" + texts.Get(kResultKeys[code]);
    platform::MessageBoxes().Show(texts::AppTitle(), text, platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}
