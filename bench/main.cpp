// rs_bench clone [--quick] | rs_bench sheets
// A benchmark: it prints figures and fails only when a run itself failed.
#include "bench/CloneBench.h"
#include "bench/SheetBench.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    QApplication app(argc, argv);
    const std::string what = argc > 1 ? argv[1] : "";
    const bool quick = argc > 2 && std::string(argv[2]) == "--quick";
    if (what == "clone") {
        return bench::RunCloneBench(quick ? 0x1000 : 0x7D80, quick ? 3 : 5) == 0 ? 0 : 1;
    }
    if (what == "sheets") {
        return bench::RunSheetBench() == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: rs_bench clone [--quick] | rs_bench sheets\n");
    return 2;
}
