// rs_bench clone [--quick] | rs_bench sheets | rs_bench startup PAIRS FOLDER...
// A benchmark: it prints figures and fails only when a run itself failed.
#include "bench/CloneBench.h"
#include "bench/SheetBench.h"
#include "bench/StartupBench.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "startup" && argc > 3) {
        // Times other processes: no application of its own.
        const int pairs = std::atoi(argv[2]);
        const std::vector<std::string> folders(argv + 3, argv + argc);
        return pairs > 0 && bench::RunStartupBench(RS_BIN_DIR, folders, pairs) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    const bool quick = argc > 2 && std::string(argv[2]) == "--quick";
    if (what == "clone") {
        return bench::RunCloneBench(quick ? 0x1000 : 0x7D80, quick ? 3 : 5, 3) == 0 ? 0 : 1;
    }
    if (what == "sheets") {
        return bench::RunSheetBench() == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: rs_bench clone [--quick] | rs_bench sheets | rs_bench startup PAIRS FOLDER...\n");
    return 2;
}
