#pragma once
#include "model/CellId.h"
#include "model/NumberConverters.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

class indCellRequest;

// Where a recipe cell keeps its value: `width` bits from bit `lowBit` of the
// working image's byte at `address`. A write changes only those bits.
struct CellPlace {
    int address = 0;
    int lowBit = 0;
    int width = 8;
};

// A cell that is one converter over one place: the value is read from the
// place, handed to the converter, and written back when the converter says it
// changed (never while rendering); the result flags then get flagsOnChange.
struct CellRecipe {
    using Converter = std::function<int(indCellRequest& request, int& value)>;
    CellPlace place;
    Converter convert;
    int flagsOnChange = 0;
};

// Recipes over the common converters.
CellRecipe ListCell(CellPlace place, std::string listName);
CellRecipe NumberCell(CellPlace place, IntConvArgs args);
CellRecipe TimerCell(CellPlace place, TimerArgs args);

// The per-cell work of the dispatcher, by cell identifier. Each cell group
// registers its cells: recipes where a cell is one converter over one place,
// hand-written handlers otherwise. A cell without an entry shows "%d *Yet*";
// an empty entry shows nothing. Registering an identifier twice, or one
// outside 0-975, is a fatal internal failure, so two groups can never claim
// the same cell unnoticed.
class indCellTable {
public:
    using Handler = std::function<void(indCellRequest& request)>;

    indCellTable() = default;
    indCellTable(const indCellTable&) = delete;
    indCellTable& operator=(const indCellTable&) = delete;

    void AddHandler(int cellId, Handler handler);
    void AddRecipe(int cellId, CellRecipe recipe);
    // The cell renders the empty text and does nothing.
    void AddEmpty(int cellId);

    bool Has(int cellId) const;
    // Runs the cell's entry; the placeholder text for a cell without one.
    void Run(indCellRequest& request) const;

    // The table with every cell group registered.
    static const indCellTable& Standard();

private:
    enum class Kind { None, Empty, Handler, Recipe };
    struct Entry {
        Kind kind = Kind::None;
        Handler handler;
        CellRecipe recipe;
    };

    Entry& Claim(int cellId);
    static void RunRecipe(const CellRecipe& recipe, indCellRequest& request);

    std::array<Entry, kNoCell + 1> entries_{};
};

// The cell groups, each registering its own identifiers.
void RegisterFreeAndMenuCells(indCellTable& table);    // 0-42
void RegisterCheckCells(indCellTable& table);          // 43-51, 974
void RegisterCloneInfoCells(indCellTable& table);      // 52-61
void RegisterPopupCells(indCellTable& table);          // 79-88
void RegisterQrosAddressCells(indCellTable& table);    // the address-range group cell
