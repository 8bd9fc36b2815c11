#pragma once
#include <string>
#include <string_view>

// Channel frequencies in whole hertz.
constexpr int kMaxChannelFrequency = 799999950;

// "%d.%06d": megahertz and hertz.
std::string FrequencyText(long long hz);
// Typed megahertz: everything but digits and "." dropped, cut to 9
// characters, read exactly and rounded to the hertz, limited to
// 0..799,999,999. Nothing typed, or a minus sign, reads as -1.
long long ReadTypedFrequency(std::string_view text);
// The raster frequency the typed digits meant: the first multiple of 2500 or
// 3125 Hz (5000 or 6250 wide) at or above f that the typed precision still
// covers; -1 when there is none.
long long SnapFrequency(long long f, bool wide);
