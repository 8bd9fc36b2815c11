#pragma once
// Which image bytes the user-tone cells set, and whether another cell owns
// one of them. The user-tone block overlaps its neighbours: the three timing
// tables lie only as far apart as their first nine entries need, so the later
// entries of each run into the next table, into the common bytes of row 15
// and into the user CTCSS word; and on the land-mobile radio (model type 0)
// the tone words are the two-tone codes' decode windows, the no-tone timer of
// tone 0 is the two-tone no-tone timer and the later timing bytes are the
// two-tone codes' tone periods. A cell that shares a byte with the cell that
// owns it takes no input, so that one value never changes another.

// Whether the user-tone cell (cell id 674 or 676-680, row 0-15) sets a byte
// that belongs to another cell in the model type.
bool UserToneCellShared(int cellId, int row, int modelType);
