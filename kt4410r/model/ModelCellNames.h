#pragma once
#include "core/cmcCellNames.h"
#include "model/CellVocabulary.h"

// The program-wide cell vocabulary as the cell mark-up parser asks for it.
class ModelCellNames : public cmcCellNames {
public:
    int CategoryIndexOf(std::string_view name) const override { return ::CategoryIndexOf(name); }
    int CellIndexOf(std::string_view name) const override { return ::CellIndexOf(name); }
};
