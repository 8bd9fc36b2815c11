/*
 * Reads and writes board data files, which are text files of four-hex-digit items. SplitItems
 * turns the text into items, and ParseBoardFile checks them and copies them into the image only
 * when all of them pass. ReadBoardFile feeds it the contents of a plain file. Saving writes each
 * word as a quoted line into a temporary file that then replaces the target.
 */
#include "logic/BoardDataFile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <unistd.h>

namespace plmb204 {
namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Splits the text into items; a blank line holds no item.
std::vector<std::string> SplitItems(const std::string& text)
{
    std::vector<std::string> items;
    // A UTF-8 byte order mark at the start is skipped.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        if (IsLineEnd(text[i])) {
            ++i;
            continue;
        }
        std::string item;
        // A quoted item takes everything up to the next quote, commas and line ends included. An
        // unclosed quote takes the rest of the text, and anything after a closing quote up to the
        // next comma or line end is dropped.
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string::npos ? text.size() : close;
            item = text.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? text.size() : close + 1;
            while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) ++i;
        } else {
            const size_t start = i;
            while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) ++i;
            // Two commas in a row give an empty item. A comma right before a line end gives none,
            // so "0001,\r\n" holds one item.
            item = text.substr(start, i - start);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
        }
        items.push_back(item);
        if (i < text.size() && text[i] == ',') ++i;  // a line end is skipped at the top
    }
    return items;
}

}  // namespace

DataFileStatus ParseBoardFile(const std::string& text, BoardImage& image, bool requireMarker)
{
    const std::vector<std::string> items = SplitItems(text);
    if (items.empty()) {
        return DataFileStatus::NoItems;
    }
    // More items than the image has words are refused before any item is checked.
    if (items.size() > static_cast<size_t>(BoardImage::kWords)) {
        return DataFileStatus::TooManyItems;
    }
    BoardImage scratch = image;
    for (size_t i = 0; i < items.size(); ++i) {
        auto word = UpperBoardWord(items[i]);
        if (!word) {
            return DataFileStatus::BadItem;
        }
        scratch.SetWord(static_cast<int>(i), std::move(*word));
    }
    // Word 0 is checked in the filled copy, after all items are placed, so a refused file leaves
    // the image untouched.
    if (requireMarker && !scratch.HasMarker()) {
        return DataFileStatus::InvalidMarker;
    }
    image = scratch;
    return DataFileStatus::Ok;
}

DataFileStatus ReadBoardFile(const std::string& path, BoardImage& image, bool requireMarker)
{
    // Only a plain file can be a board file: a device or a named pipe would
    // never end, or never open.
    std::error_code statError;
    if (!std::filesystem::is_regular_file(path, statError)) {
        return DataFileStatus::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return DataFileStatus::Unreadable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a failed read counts as an error. An empty file reads as empty text, which the parse
    // then refuses as NoItems.
    if (in.bad()) {
        return DataFileStatus::Unreadable;
    }
    return ParseBoardFile(text.str(), image, requireMarker);
}

std::string FormatBoardFile(const BoardImage& image)
{
    std::string text;
    for (int i = 0; i < BoardImage::kFileWords; ++i) {
        text += "\"" + image.Word(i) + "\"\r\n";
    }
    return text;
}

SaveStatus WriteBoardFile(const std::string& path, const BoardImage& image)
{
    namespace fs = std::filesystem;
    // A link is followed, so the save reaches the file it names.
    std::error_code linkError;
    fs::path target(path);
    if (fs::is_symlink(target, linkError)) {
        // The rename then replaces the file the link points to, not the link itself.
        target = fs::weakly_canonical(target, linkError);
        if (linkError) {
            return SaveStatus::Failed;
        }
    }
    // A file marked read-only is kept as it is, whoever saves; a replaced
    // file keeps its permissions.
    std::error_code statError;
    const fs::file_status existing = fs::status(target, statError);
    const bool exists = !statError && fs::exists(existing);
    if (exists) {
        constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        // Either no write bit is set for anyone, or this process may not write the file.
        if ((existing.permissions() & anyWrite) == fs::perms::none || ::access(target.c_str(), W_OK) != 0) {
            return SaveStatus::ReadOnly;
        }
    }
    fs::path temp = target;
    // The temporary sits beside the target, so the rename stays within one file system. For
    // example, "board.qk2" is saved through "board.qk2.tmp1234" by process 1234.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return SaveStatus::Failed;
        }
        out << FormatBoardFile(image);
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return SaveStatus::Failed;
        }
    }
    std::error_code ec;
    if (exists) {
        fs::permissions(temp, existing.permissions(), ec);
    }
    if (!ec) {
        fs::rename(temp, target, ec);
    }
    // If copying the permissions or the rename fails, the temporary is removed and the target is
    // left as it was.
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return SaveStatus::Failed;
    }
    return SaveStatus::Saved;
}

}  // namespace plmb204
