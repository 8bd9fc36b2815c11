#pragma once
#include <cstdint>
#include <vector>

// One sheet row: the "_Cells" line it is made from and its flags (bit 0: the
// row takes part in multi-selection).
struct cuiSheetRow {
    int line = 0;
    uint8_t flags = 1;
};

// The row table of a sheet. Asking for an entry beyond the end grows the
// table (to index + index / 2 + 1 entries; new entries are {0, selectable}),
// so sheets that add rows after the layout need not size it first.
class clsSheeRowAtr {
public:
    static constexpr uint8_t kSelectOn = 0x01;

    void Clear() { rows_.clear(); count_ = 0; }
    void Append(int line, bool selectOn)
    {
        Grow(count_);
        rows_[static_cast<size_t>(count_)] = {line, static_cast<uint8_t>(selectOn ? kSelectOn : 0)};
        ++count_;
    }
    // The entry, growing the table when it is beyond the end; a negative
    // index is taken as 0.
    cuiSheetRow& At(int index)
    {
        index = index < 0 ? 0 : index;
        Grow(index);
        return rows_[static_cast<size_t>(index)];
    }
    void Grow(int index)
    {
        if (index >= static_cast<int>(rows_.size())) {
            rows_.resize(static_cast<size_t>(index + index / 2 + 1));
        }
    }
    // Rows made so far (the table itself may be larger).
    int Count() const { return count_; }
    void SetCount(int count) { Grow(count); count_ = count < 0 ? 0 : count; }
    int Capacity() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<cuiSheetRow> rows_;
    int count_ = 0;
};
