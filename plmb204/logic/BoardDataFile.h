#pragma once
#include "logic/BoardImage.h"

#include <string>

namespace plmb204 {

enum class DataFileStatus {
    Ok,
    Unreadable,     // the file could not be opened or read
    NoItems,        // nothing in the file: not a board file at all
    TooManyItems,   // more than 301 items
    BadItem,        // an item that is not four hex digits
    InvalidMarker,  // word 0 does not end in "E5"
};

// Reads board data file text: items separated by commas or line ends (CR LF,
// LF or CR), each optionally in double quotes, into words 0, 1, 2 ... The
// items go into a copy of the image first; the image changes only when the
// whole text is valid (and, with requireMarker, word 0 ends in "E5"). Words
// after the last item keep their values. A text without items is refused even
// without requireMarker: it would leave the image as it was.
DataFileStatus ParseBoardFile(const std::string& text, BoardImage& image, bool requireMarker);
DataFileStatus ReadBoardFile(const std::string& path, BoardImage& image, bool requireMarker);

// Words 0 to 250, one quoted item a line, each line ended by CR LF.
std::string FormatBoardFile(const BoardImage& image);
enum class [[nodiscard]] SaveStatus {
    Saved,
    ReadOnly,  // the file is there and may not be written: it is left alone
    Failed,    // the file or its temporary could not be written
};

// Writes through a temporary file in the same folder renamed over the target,
// so a failed save leaves the old file. A file without write permission (for
// anyone, or for this user) is left alone.
SaveStatus WriteBoardFile(const std::string& path, const BoardImage& image);

constexpr const char* kDefaultBoardFile = "defaultt.qk2";
constexpr const char* kInvalidFileText = "Invalid Corvalink File";
constexpr const char* kSaveFailedText = "The file could not be saved.";
constexpr const char* kSaveReadOnlyText = "The file could not be saved: it is read-only.";

}  // namespace plmb204
