/*
 * Maps cell and category names to their numbers and back. Name-to-number lookups go through one
 * shared hash, filled lazily one kind at a time, and each hit is checked against its source table.
 * Number-to-name lookups index the static tables directly and give empty text out of range.
 * RecordKindOf maps a category to the kind of record it shows, taking it from the model type for
 * the two channel categories.
 */
#include "model/CellVocabulary.h"

#include "platform/FatalError.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

// Indexed by cell id: a name's position is its number, and LoadCells stores that position in the
// hash.
constexpr std::array<const char*, kCellCount> kCellNames = {
#include "model/CellNameTable.inc"
};

constexpr std::array<const char*, kCategoryCount> kCategoryNames = {
    "CT_Null",          "CT_PopupMenu",      "CT_Mch",          "CT_Mch_Check",      "CT_CEdit",
    "CT_DTMF",          "CT_Scan",           "CT_CTone",        "CT_RX_Code",        "CT_TX_Code",
    "CT_2Tone_Code",    "CT_2ToneTX_Common", "CT_UserTone",     "CT_BankOp",         "CT_MSK_AdrRange",
    "CT_MSK_IdGroup",   "CT_MSK_CallList",   "CT_MSK_Msg_Status", "CT_MSK_Msg_ShortTxt", "CT_MSK_TimingErr",
    "CT_MSK_Cfg",       "CT_Dig_Msg_Status", "CT_MDC_Alias",
};

// Record kind per category, 23 (none) included. The channel categories hold 0
// here; their kind depends on the model type.
constexpr std::array<int, kCategoryCount + 1> kRecordKinds = {
    0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 12, 13, 11, 14, 0, 15, 16, 17, 18, 0, 0, 19, 20, 0,
};

// A hash hit is only trusted when the table it points into holds the same
// name: both name sets share one hash, and a cell name must never pass as a
// category (or the other way round).
template <std::size_t N>
int Confirmed(const cmcHash::Entry* entry, const std::array<const char*, N>& names, std::string_view name)
{
    // A missing entry and a value that would index past the table both count as a miss.
    if (entry == nullptr || entry->value < 0 || entry->value >= static_cast<int>(N)) {
        return -1;
    }
    return name == names[static_cast<std::size_t>(entry->value)] ? entry->value : -1;
}

}  // namespace

void CellVocabulary::LoadCategories()
{
    for (int i = 0; i < kCategoryCount; ++i) {
        names_.Add(kCategoryNames[static_cast<std::size_t>(i)], i);
    }
    categoriesLoaded_ = true;
}

void CellVocabulary::LoadCells()
{
    for (int i = 0; i < kCellCount; ++i) {
        names_.Add(kCellNames[static_cast<std::size_t>(i)], i);
    }
    cellsLoaded_ = true;
}

int CellVocabulary::CategoryIndexOf(std::string_view name)
{
    // The empty name is answered before loading, so it never triggers the table fill.
    if (name.empty()) {
        return kNoCategory;
    }
    if (!categoriesLoaded_) {
        LoadCategories();
    }
    const int index = Confirmed(names_.Find(name), kCategoryNames, name);
    if (index < 0) {
        // Reached for any name not in the category table, including a valid cell name.
        platform::Fatal("Cannot use the specified category.\n'" + std::string(name) + "'");
    }
    return index;
}

int CellVocabulary::CellIndexOf(std::string_view name)
{
    if (name.empty()) {
        return kNoCell;
    }
    if (!cellsLoaded_) {
        LoadCells();
    }
    const int index = Confirmed(names_.Find(name), kCellNames, name);
    if (index < 0) {
        platform::Fatal("Cannot use the specified cell.\n'" + std::string(name) + "'");
    }
    return index;
}

CellVocabulary& SharedCellVocabulary()
{
    // A function-local static, so it is built on the first call and shared by every later lookup.
    static CellVocabulary vocabulary;
    return vocabulary;
}

int CategoryIndexOf(std::string_view name)
{
    return SharedCellVocabulary().CategoryIndexOf(name);
}

int CellIndexOf(std::string_view name)
{
    return SharedCellVocabulary().CellIndexOf(name);
}

std::string_view CellNameOf(int id)
{
    if (id < 0 || id >= kCellCount) {
        return {};
    }
    return kCellNames[static_cast<std::size_t>(id)];
}

std::string_view CategoryNameOf(int category)
{
    if (category < 0 || category >= kCategoryCount) {
        return {};
    }
    return kCategoryNames[static_cast<std::size_t>(category)];
}

int RecordKindOf(int category, int modelType)
{
    // 23 (kNoCategory) is accepted because kRecordKinds has a slot for it; anything below 0 or
    // above it stops the program.
    if (category < 0 || category > kNoCategory) {
        platform::Fatal("Unknown Cell Category. (" + std::to_string(category) + ")");
    }
    if (category == CT_Mch || category == CT_Mch_Check) {
        // Example: model type 2 gives record kind 3; model type 5 gives 0.
        return modelType >= 0 && modelType <= 3 ? modelType + 1 : 0;
    }
    return kRecordKinds[static_cast<std::size_t>(category)];
}
