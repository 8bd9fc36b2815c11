#pragma once
#include "core/cmcHashTable.h"
#include "model/CellId.h"

#include <string_view>

// The names of the 23 cell categories and the 975 cell identifiers, and the
// lookups from name to number that layout text needs. Depends on nothing but
// core, so the mark-up parser can resolve names through it.
//
// One hash table holds both name sets. Each half is filled the first time a
// name of its kind is looked up; the halves never empty again.
class CellVocabulary {
public:
    CellVocabulary() = default;
    CellVocabulary(const CellVocabulary&) = delete;
    CellVocabulary& operator=(const CellVocabulary&) = delete;

    // 0-22; the empty name gives kNoCategory; an unknown name is fatal.
    int CategoryIndexOf(std::string_view name);
    // 0-974; the empty name gives kNoCell; an unknown name is fatal.
    int CellIndexOf(std::string_view name);

    bool CategoriesLoaded() const { return categoriesLoaded_; }
    bool CellsLoaded() const { return cellsLoaded_; }
    int EntryCount() const { return names_.Count(); }

private:
    void LoadCategories();
    void LoadCells();

    cmcHash names_{1031};
    bool categoriesLoaded_ = false;
    bool cellsLoaded_ = false;
};

// The program-wide vocabulary, created on first use and kept until the end.
CellVocabulary& SharedCellVocabulary();

// Lookups through the program-wide vocabulary.
int CategoryIndexOf(std::string_view name);
int CellIndexOf(std::string_view name);

// The name of a cell identifier or category; empty outside 0-974 / 0-22.
std::string_view CellNameOf(int id);
std::string_view CategoryNameOf(int category);

// The list kind whose records the cells of a category show (0: none). The
// channel categories take theirs from the model type: 0 -> 1, 1 -> 2, 2 -> 3,
// 3 -> 4, any other model type 0. Category 23 (none) gives 0; a category
// outside 0-23 is fatal.
int RecordKindOf(int category, int modelType);
