#pragma once
#include "logic/BoardLink.h"
#include "logic/BoardProduct.h"

#include <functional>
#include <string>

namespace plmb204_test {

// The window side of a transfer as the link engine sees it: counts event
// passes and progress steps, and cancels once the given condition holds.
class CountingHost : public plmb204::BoardLinkHost {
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
    return *platform::SerialSettings::Parse(plmb204::Product(product).settings);
}

// A recognisable image for words 0 to 300, with the product's marker.
inline plmb204::BoardImage PatternImage(int product, unsigned seed)
{
    plmb204::BoardImage image;
    for (int w = 1; w < plmb204::BoardImage::kWords; ++w) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", (static_cast<unsigned>(w) * 0x0B1Du + seed) & 0xFFFFu);
        image.SetWord(w, text);
    }
    image.SetWord(0, plmb204::Product(product).marker);
    return image;
}

}  // namespace plmb204_test
