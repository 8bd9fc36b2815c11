/*
 * Derives a two-tone code's decode windows from its transmit tones, as rounded, clamped 16-bit
 * bounds.
 */
#include "model/TwoToneWindow.h"

#include "model/datCh.h"

#include <algorithm>

namespace {

uint16_t Bound(int tone, int percent)
{
    const long long scaled = static_cast<long long>(std::max(tone, 0)) * percent;
    // Negative tones count as 0; tone 10000 at 102 % gives (1020000 + 50) / 100 = 10200.
    return static_cast<uint16_t>(std::min<long long>((scaled + 50) / 100, 0xFFFF));
}

}  // namespace

std::array<uint16_t, 2> TwoToneWindow(int tone)
{
    return {Bound(tone, 102), Bound(tone, 98)};
}

void DeriveTwoToneWindows(datCh& code)
{
    code.rxFreq1st = TwoToneWindow(static_cast<int>(code.txFreq1st));
    code.rxFreq2nd = TwoToneWindow(static_cast<int>(code.txFreq2nd));
}
