#pragma once
#include "boardprog/BoardLink.h"
#include "boardprog/BoardProduct.h"

#include <functional>
#include <string>

namespace boardprog_test {

// The window side of a transfer as the link engine sees it: counts event
// passes and progress steps, and cancels once the given condition holds.
class CountingHost : public boardprog::BoardLinkHost {
public:
    void ProcessEvents() override { ++events; }
    bool CancelRequested() override { return cancelWhen && cancelWhen(); }
    void StepProgress() override { ++steps; }

    std::function<bool()> cancelWhen;
    int events = 0;
    int steps = 0;
};

inline platform::SerialSettings LineOf(int product)
{
    return *platform::SerialSettings::Parse(boardprog::Product(product).settings);
}

// A recognisable image for words 0 to 300, with the product's marker.
inline boardprog::BoardImage PatternImage(int product, unsigned seed)
{
    boardprog::BoardImage image;
    for (int w = 1; w < boardprog::BoardImage::kWords; ++w) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", (static_cast<unsigned>(w) * 0x0B1Du + seed) & 0xFFFFu);
        image.SetWord(w, text);
    }
    image.SetWord(0, boardprog::Product(product).marker);
    return image;
}

}  // namespace boardprog_test
