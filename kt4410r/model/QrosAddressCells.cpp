// The group address cell of the Qros address ranges: the one editable number
// that divides the address space.
#include "model/NumberConverters.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

void RegisterQrosAddressCells(indCellTable& t)
{
    t.AddHandler(CL_Msk_AdrRange_Group, [](indCellRequest& r) {
        if (r.index == 1) {
            r.SetOutput("4095 (No Edit)");
            return;
        }
        if (r.index != 0) {
            return;
        }
        int count = r.qros.count;
        if (DecimalConv(r.c, count, 4, 0, datQrosAdr::kMaxCount, false) != 0 && !r.Rendering()) {
            r.qros.count = count;
            r.qros.StoreCount();
            r.flags |= indCellRequest::kFlagEverything;
        }
    });
}
