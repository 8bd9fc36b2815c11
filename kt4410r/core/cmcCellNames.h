#pragma once
#include <string_view>

// The cell vocabulary as the cell mark-up sees it: category and cell names to
// their numbers. The empty name gives the "none" number (23, 975); an unknown
// name is a fatal internal failure of the implementation.
class cmcCellNames {
public:
    virtual ~cmcCellNames() = default;
    virtual int CategoryIndexOf(std::string_view name) const = 0;
    virtual int CellIndexOf(std::string_view name) const = 0;
};
