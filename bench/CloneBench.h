#pragma once

namespace bench {

// Identify, full read and full write runs of the clone manager against the
// simulated radio over a pseudo-terminal, at 9,600 and 38,400 baud, on the
// program's own timers and clock. Prints the median run's wall time against
// its line time (what the radio sends) plus the protocol's pauses;
// memorySize below the radio's full size gives a quick look.
int RunCloneBench(int memorySize, int identifyRuns, int fullRuns);

}  // namespace bench
