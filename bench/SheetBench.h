#pragma once

namespace bench {

// The main form as the program builds it, offscreen: bank-sheet open, paint
// and print (current sheet, into a PDF) for 1, 32 and 128 channels, then
// print-all of the tree, its wall time against the work of printing the same
// sheets back to back.
int RunSheetBench();

}  // namespace bench
