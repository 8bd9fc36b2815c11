#pragma once
#include <cstdint>
#include <string_view>

class cmcCellCapsule;
struct ConvEnv;

// Converters of plain numbers. Each renders the value into the capsule's
// output text, takes typed text (mode 1) and keys (Enter 13, blank 32 steps
// on, backspace 8 steps back, other characters start in-place editing), and
// returns 1 when the value changed (the caller then stores it). A render
// (mode 0, command 0) never changes the value.

struct IntConvArgs {
    int lo = 0;
    int hi = 255;
    int offset = 0;        // shown = value + offset
    int step = 1;
    std::string_view fixedText;  // shown instead of the number when set
    bool clampNow = false;  // pull the value into lo..hi when a key is handled
    bool saturate = false;  // steps stop at the limits instead of wrapping
};
int IntConv(cmcCellCapsule& c, int& value, const IntConvArgs& args);

struct FixedPointArgs {
    int storedDecimals = 0;
    int shownDecimals = 1;
    double min = 0;
    double max = 0;
    int step = 1;          // in stored units
    bool stepKeys = false; // blank and backspace step (else they edit)
    bool startEmpty = false;
};
int FixedPointConv(cmcCellCapsule& c, int& value, const FixedPointArgs& args);

// Padded with zeros to width unless noPadding.
int DecimalConv(cmcCellCapsule& c, int& value, int width, int lo, int hi, bool noPadding);

// Seconds in 1/unitsPerSecond; with the off flag, 0 shows the overlay's
// "off" text.
struct TimerArgs {
    int unitsPerSecond = 1;
    int lo = 0;
    int hi = 255;
    bool off = false;
    int strip = 0;
};
int TimerConv(ConvEnv& env, cmcCellCapsule& c, int& value, const TimerArgs& args);
// "mm:ss" in steps of stepSeconds; lo and hi in seconds.
int MinSecConv(cmcCellCapsule& c, int& value, int lo, int hi, int stepSeconds);
// A byte in units of 10.9375 ms shown in seconds (0.010-2.789).
int ToneLengthConv(cmcCellCapsule& c, uint8_t& value);
