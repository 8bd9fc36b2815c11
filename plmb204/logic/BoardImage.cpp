/*
 * Keeps the board image as a fixed array of text words, with every indexed access range-checked so
 * that a bad index ends the program. It also supplies the word checks used on board replies:
 * IsBoardWord accepts exactly four hex digits, and UpperBoardWord turns such a word into upper
 * case.
 */
#include "logic/BoardImage.h"

#include "platform/FatalError.h"

#include <cctype>

namespace plmb204 {
namespace {

void CheckIndex(int index)
{
    if (index < 0 || index >= BoardImage::kWords) {
        platform::Fatal("Board image word " + std::to_string(index) + " does not exist.");
    }
}

}  // namespace

BoardImage::BoardImage()
{
    words_.fill(kBlankWord);
}

const std::string& BoardImage::Word(int index) const
{
    CheckIndex(index);
    return words_[static_cast<size_t>(index)];
}

void BoardImage::SetWord(int index, std::string word)
{
    CheckIndex(index);
    words_[static_cast<size_t>(index)] = std::move(word);
}

bool BoardImage::HasMarker() const
{
    const std::string& w = words_[0];
    // Only the last two characters count, so "00E5" and "20E5" both match, and a word shorter than
    // two characters never does.
    return w.size() >= 2 && w.compare(w.size() - 2, 2, "E5") == 0;
}

bool IsBoardWord(const std::string& word)
{
    if (word.size() != 4) {
        return false;
    }
    for (char c : word) {
        // The cast to unsigned char keeps isxdigit defined for bytes above 0x7F.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> UpperBoardWord(std::string word)
{
    if (!IsBoardWord(word)) {
        return std::nullopt;
    }
    for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

}  // namespace plmb204
