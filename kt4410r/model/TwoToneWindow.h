#pragma once
#include <array>
#include <cstdint>

class datCh;

// A two-tone code sends and decodes the same tones: each tone, in tenths of a
// hertz, is kept once with the code's transmit values, and its decode window
// (upper bound, then lower bound) 2 % either side of it is derived from it,
// to the nearest unit with halves up. The cells that change a tone and the
// save that rebuilds the windows use this one rule, so that a save changes no
// window an edit has just set.
std::array<uint16_t, 2> TwoToneWindow(int tone);

// The code's two decode windows set from its two tones.
void DeriveTwoToneWindows(datCh& code);
