#pragma once
#include "ui/cuiPrintTarget.h"

#include <string>
#include <vector>

// One print run spread over the frame's tick: the first tick begins the
// document, each tick prints one tree node's sheet (or, for the open sheet,
// just that one) and the last one ends the document. Cancel makes the
// remaining sheets print nothing; the next tick ends the document.
class cuiPrintJob {
public:
    using Target = cuiPrintTarget;
    // nodeLinks: the tree nodes' sheet links, empty for a node without one.
    static cuiPrintJob All(Target& target, std::vector<std::string> nodeLinks);
    static cuiPrintJob Current(Target& target, std::string openLink);

    // One step; true once the document has been ended.
    bool Tick();
    void Cancel() { cancel_ = true; }
    bool Cancelled() const { return cancel_; }
    bool Finished() const { return finished_; }
    int Pages() const { return pages_; }
    // The node the next tick prints.

private:
    cuiPrintJob(Target& target, std::vector<std::string> links, bool all);

    Target* target_;
    std::vector<std::string> links_;
    bool all_;
    int counter_ = 0;
    int pages_ = 0;
    bool cancel_ = false;
    bool finished_ = false;
};
