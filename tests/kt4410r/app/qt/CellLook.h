#pragma once
// What one cell of a sheet shows, and where it sits: what the round-trip
// tests compare before and after an edit, a save and open, a clone write and
// read.
#include "ui/qt/cuiSheet.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace roundtrip {

// The colour of a value that does not apply (shown grey).
constexpr uint32_t kGreyText = 0xC0C0C0;
// The mark of a value in error.
constexpr int kErrorMark = 9;

// Where a cell sits: the sheet's link and its place on the sheet. A bank
// sheet's cell is known by its place: its row is the bank's channel of that
// rank, whatever its number in the memory, so places stay put while other
// banks grow. On the other sheets a cell is known by what it is, its cell,
// its record and how many of the same came before it on the sheet, so that
// a row a switch shows or hides moves no other cell.
struct Place {
    std::string link;
    int col;
    int row;
    int cellId = 0;
    int index = 0;
    int nth = 0;

    bool ByPlace() const { return link.starts_with("[St_ChBank]"); }
    auto Key() const
    {
        return ByPlace() ? std::tuple(link, col, row, 0) : std::tuple(link, cellId, index, nth);
    }
    bool operator<(const Place& o) const { return Key() < o.Key(); }
    bool operator==(const Place& o) const { return Key() == o.Key(); }
};

struct Shown {
    int category;
    int cellId;
    int index;
    std::string text;
    int mark;
    std::string drawn;  // what the cell draws besides its text (a character's segments)
    bool locked;        // disabled or greyed out: takes no input
    bool operator==(const Shown& o) const { return text == o.text && mark == o.mark && drawn == o.drawn; }
};

using Snapshot = std::map<Place, Shown>;

// What the cell shows: its text, its mark and what it draws.
Shown Look(cuiSheet& sheet, int col, int row);

// The place of the cell at col, row of the sheet of link.
Place PlaceOn(cuiSheet& sheet, const std::string& link, int col, int row);

// The cell named for a message: sheet, cell, record and place.
std::string Describe(const Place& p, const Shown& s);

// The cell's text in quotes, with its mark.
std::string Quote(const Shown& s);

}  // namespace roundtrip
