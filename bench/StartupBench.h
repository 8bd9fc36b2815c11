#pragma once
#include <string>
#include <vector>

namespace bench {

// Each program's start-up against a bare Qt window: the whole process, from
// its start until it first waits for the user with its window shown (the
// start-up probe ends it there), the two started in turn, pair after pair.
// Each program runs in its folder (given), named as the folder; the probe and
// the bare window are in binDir. Prints the median time of each and the
// median of the pairs' ratios.
int RunStartupBench(const std::string& binDir, const std::vector<std::string>& programFolders, int pairs);

}  // namespace bench
