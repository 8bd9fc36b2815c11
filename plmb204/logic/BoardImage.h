#pragma once
#include <array>
#include <optional>
#include <string>

namespace plmb204 {

// The board's configuration as words of four upper-case hex characters.
// Words 0 to 249 travel to and from the board, word 250 lives only here and in
// data files, 251 to 300 are only ever filled by an over-long data file.
class BoardImage {
public:
    static constexpr int kWords = 301;
    static constexpr int kFileWords = 251;  // words a data file save writes
    static constexpr const char* kBlankWord = "FFFF";

    // Every word starts as "FFFF", so an image that was never loaded still
    // only holds words a board can take.
    BoardImage();

    // Both end the program on an index outside 0 to 300.
    const std::string& Word(int index) const;
    void SetWord(int index, std::string word);

    // Word 0 names a board configuration when it ends in "E5".
    bool HasMarker() const;

    bool operator==(const BoardImage&) const = default;

private:
    std::array<std::string, kWords> words_;
};

// True for exactly four hex digits (either case).
bool IsBoardWord(const std::string& word);
// The word upper-cased, or nothing when it is not a board word.
std::optional<std::string> UpperBoardWord(std::string word);

}  // namespace plmb204
