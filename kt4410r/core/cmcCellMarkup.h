#pragma once
#include "core/cmcCellObj.h"

#include <string>
#include <string_view>

class cmcCellNames;
class cmcTextSource;

// The cell mark-up of the layouts: one line per row of cells separated by
// "|"; a cell is a text part and attribute parts in braces, e.g.
//   {^(Color=clBtnFace)(%CT_Mch.CL_Mch_No[@ch0])}No.|{(@ch0++)}\(@ch0+1)|...
// Category and cell names go through the vocabulary; includes ("$Name") read
// line 0 of the overlay key "CellModel_" + Name. Malformed counter references
// and unknown names are fatal internal failures.
class cmcCellMarkup {
public:
    // The largest cell index a layout may give. Layouts count rows and
    // records, a few thousand at most; an index past this, or below 0, comes
    // from a damaged file and ends the program with a layout error. Rows
    // repeated from a looped line count on from it, which stays far from the
    // end of int.
    static constexpr int kMaxCellIndex = 65535;

    cmcCellMarkup(const cmcCellNames& names, cmcTextSource& texts) : names_(names), texts_(texts) {}

    // See cmcCellObj::Parse.
    std::string_view Parse(cmcCellObj& cell, std::string_view line, const cmcCellObj* parent,
                           cmcCellCounters* counters, bool splitOnly) const;

    // The rest of line after its first unescaped "|" (empty when there is none);
    // cell receives the text before it.
    static std::string_view SplitCell(std::string_view line, std::string_view& cell);

private:
    class Run;

    const cmcCellNames& names_;
    cmcTextSource& texts_;
};
