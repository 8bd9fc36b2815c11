/*
 * Checks the number converters: integers, fixed-point values, padded decimals, timers, minutes and
 * seconds, and tone lengths. Each test passes a capsule for a render, a key press or typed text,
 * with a value held by reference. It then checks the return (1 where the value was taken, 0 where
 * it was refused or only shown), the value afterwards and the capsule's output. Space steps a
 * value up and backspace steps it down, and typed text is parsed, rounded and held to the range. A
 * minus sign is taken only where the range holds negatives.
 */
#include "model/NumberConverters.h"

#include "ConvFixture.h"

#include <functional>

namespace {

using NumberConv = ConvTest;
constexpr int kEnter = 13, kBlank = 32, kBack = 8;

TEST_F(NumberConv, IntStepsWrapOrSaturateAndRoundDownToTheStep)
{
    struct Case {
        int value;
        int key;
        IntConvArgs args;
        int after;
    };
    // Without saturate, 255 plus one wraps to lo and 1 minus one wraps to hi; with it the value
    // stops at the limit. With a step the key moves by the step and then rounds down onto a
    // multiple of it, so 10 goes straight to 15.
    const Case cases[] = {
        {255, kBlank, {.lo = 1, .hi = 255}, 1},
        {255, kBlank, {.lo = 1, .hi = 255, .saturate = true}, 255},
        {1, kBack, {.lo = 1, .hi = 255}, 255},
        {1, kBack, {.lo = 1, .hi = 255, .saturate = true}, 1},
        {10, kBlank, {.lo = 0, .hi = 100, .step = 5}, 15},
        {12, kBlank, {.lo = 0, .hi = 100, .step = 5}, 15},   // 17 rounded down
        {-3, kBack, {.lo = -10, .hi = 10, .step = 5}, -10},  // -8 rounds down to -10
    };
    for (const auto& tc : cases) {
        int v = tc.value;
        auto c = KeyPress(tc.key);
        EXPECT_EQ(IntConv(c, v, tc.args), 1);
        EXPECT_EQ(v, tc.after) << tc.value;
        EXPECT_EQ(c.output, std::to_string(tc.after));
    }
}

TEST_F(NumberConv, IntTypedTextIsRoundedOffsetAndLimited)
{
    struct Case {
        const char* typed;
        IntConvArgs args;
        int after;
        int result;
    };
    // Typed text is limited to lo..hi and rounded half up, 12.5 to 13, and to the nearest step, 23
    // to 25 and 22 to 20. With an offset of 1 the typed number is the shown one, so "5" stores 4.
    const Case cases[] = {
        {"300", {.lo = 1, .hi = 255}, 255, 1},
        {"0", {.lo = 1, .hi = 255}, 1, 1},
        {"12.5", {.lo = 0, .hi = 255}, 13, 1},
        {"5", {.lo = 0, .hi = 255, .offset = 1}, 4, 1},
        {"23", {.lo = 0, .hi = 100, .step = 5}, 25, 1},
        {"22", {.lo = 0, .hi = 100, .step = 5}, 20, 1},
        {"abc", {.lo = 0, .hi = 255}, 0, 0},
    };
    for (const auto& tc : cases) {
        int v = 77;
        auto c = Typed(tc.typed);
        EXPECT_EQ(IntConv(c, v, tc.args), tc.result) << tc.typed;
        EXPECT_EQ(v, tc.after) << tc.typed;
    }
}

TEST_F(NumberConv, IntRenderShowsOffsetOrFixedTextAndNeverClamps)
{
    int v = 300;
    auto c = Render();
    // A render adds the offset for display, so 300 shows as 301, and it leaves the value out of
    // range even with clampNow.
    EXPECT_EQ(IntConv(c, v, {.lo = 1, .hi = 255, .offset = 1, .clampNow = true}), 0);
    EXPECT_EQ(v, 300);
    EXPECT_EQ(c.output, "301");
    auto fixed = Render();
    IntConv(fixed, v, {.fixedText = "----"});
    EXPECT_EQ(fixed.output, "----");
    // With a key the clamp does run and counts as a change.
    auto k = KeyPress(kEnter);
    EXPECT_EQ(IntConv(k, v, {.lo = 1, .hi = 255, .clampNow = true}), 1);
    EXPECT_EQ(v, 255);
}

TEST_F(NumberConv, IntKeysStartEditing)
{
    int v = 42;
    auto digit = KeyPress('7');
    IntConv(digit, v, {.lo = 0, .hi = 255});
    EXPECT_EQ(digit.resultCode, cmcCellCapsule::kOpenEditor);
    // A digit opens the editor with that digit as its text; Enter opens it with the shown value,
    // 42 plus the offset 1.
    EXPECT_EQ(digit.output, "7");
    auto enter = KeyPress(kEnter);
    IntConv(enter, v, {.lo = 0, .hi = 255, .offset = 1});
    EXPECT_EQ(enter.output, "43");
    // The minus sign opens the editor whatever the range: where no value is
    // negative the number it begins is refused there, not dropped here.
    for (const int lo : {0, -5}) {
        auto minus = KeyPress('-');
        IntConv(minus, v, {.lo = lo, .hi = 255});
        EXPECT_EQ(minus.resultCode, cmcCellCapsule::kOpenEditor) << lo;
        EXPECT_EQ(minus.output, "-") << lo;
    }
    EXPECT_EQ(v, 42);
}

TEST_F(NumberConv, FixedPointTypedAtAndBeyondTheLimits)
{
    // With two stored decimals the value is the shown number times 100, so 1.234 stores 123, and
    // anything above 2.55 or below 0.01 is held to 255 or 1.
    const FixedPointArgs level{.storedDecimals = 2, .shownDecimals = 2, .min = 0.01, .max = 2.55};
    struct Case {
        const char* typed;
        int after;
        const char* shown;
    };
    const Case cases[] = {
        {"3", 255, "  2.55"},   {"0.005", 1, "  0.01"}, {"0", 1, "  0.01"},
        {"2.55", 255, "  2.55"}, {"1.234", 123, "  1.23"}, {"2.675", 255, "  2.55"},
    };
    for (const auto& tc : cases) {
        int v = 100;
        auto c = Typed(tc.typed);
        EXPECT_EQ(FixedPointConv(c, v, level), 1) << tc.typed;
        EXPECT_EQ(v, tc.after) << tc.typed;
        EXPECT_EQ(c.output, tc.shown) << tc.typed;
    }
    int v = 100;
    auto empty = Typed("abc");
    EXPECT_EQ(FixedPointConv(empty, v, level), 0);
    EXPECT_EQ(v, 100);
}

TEST_F(NumberConv, FixedPointStepsTowardZeroAndShowsNegativeFractions)
{
    const FixedPointArgs args{.storedDecimals = 4, .shownDecimals = 4, .min = -1, .max = 1, .step = 10};
    int v = 0;
    auto c = Typed("-0.51237");
    FixedPointConv(c, v, args);
    EXPECT_EQ(v, -5120);  // -5124 rounded toward zero to the step
    EXPECT_EQ(c.output, " -0.5120");
    // Three stored decimals shown with one are cut, not rounded: 1999 is 1.999 and shows as 1.9.
    const FixedPointArgs cut{.storedDecimals = 3, .shownDecimals = 1, .min = 0, .max = 60};
    int t = 1999;
    auto r = Render();
    FixedPointConv(r, t, cut);
    EXPECT_EQ(r.output, "  1.9");
}

TEST_F(NumberConv, FixedPointKeys)
{
    const FixedPointArgs stepping{.storedDecimals = 1, .shownDecimals = 1, .min = 25, .max = 330, .step = 5,
                                  .stepKeys = true};
    // 3300 is 330.0, the top; space wraps it to 25.0, stored as 250, and backspace wraps back.
    int v = 3300;
    auto on = KeyPress(kBlank);
    EXPECT_EQ(FixedPointConv(on, v, stepping), 1);
    EXPECT_EQ(v, 250);  // past the top wraps to the bottom
    auto back = KeyPress(kBack);
    FixedPointConv(back, v, stepping);
    EXPECT_EQ(v, 3300);
    // '.' opens the editor on "330.0" with the selection from index 4, just after the decimal
    // point, and changes nothing.
    auto point = KeyPress('.');
    EXPECT_EQ(FixedPointConv(point, v, stepping), 0);
    EXPECT_EQ(point.output, "330.0");
    EXPECT_EQ(point.selectionStart, 4);
    const FixedPointArgs plain{.storedDecimals = 1, .shownDecimals = 1, .min = 25, .max = 330, .startEmpty = true};
    // Without stepKeys and with startEmpty, space opens an empty editor instead of stepping.
    auto blank = KeyPress(kBlank);
    EXPECT_EQ(FixedPointConv(blank, v, plain), 0);
    EXPECT_EQ(blank.resultCode, cmcCellCapsule::kOpenEditor);
    EXPECT_EQ(blank.output, "");
    EXPECT_EQ(v, 3300);
}

TEST_F(NumberConv, DecimalPadsRefusesOutOfRangeAndWraps)
{
    int v = 7;
    auto r = Render();
    // Width 4 pads with zeros to "0007"; the last argument, true, shows the number unpadded.
    DecimalConv(r, v, 4, 0, 4095, false);
    EXPECT_EQ(r.output, "0007");
    auto unpadded = Render();
    DecimalConv(unpadded, v, 4, 0, 4095, true);
    EXPECT_EQ(unpadded.output, "7");
    // Each text is refused: 4096 and -1 lie outside 0..4095, and an empty text, a non-number and a
    // lone minus are not numbers.
    for (const char* refused : {"4096", "-1", "", "x", " - "}) {
        auto c = Typed(refused);
        EXPECT_EQ(DecimalConv(c, v, 4, 0, 4095, false), 0) << refused;
        EXPECT_EQ(v, 7);
    }
    auto ok = Typed("4095");
    EXPECT_EQ(DecimalConv(ok, v, 4, 0, 4095, false), 1);
    EXPECT_EQ(v, 4095);
    // Space from 4095 wraps to 0, and backspace from 0 wraps back to 4095.
    auto on = KeyPress(kBlank);
    DecimalConv(on, v, 4, 0, 4095, false);
    EXPECT_EQ(v, 0);
    auto back = KeyPress(kBack);
    DecimalConv(back, v, 4, 0, 4095, false);
    EXPECT_EQ(v, 4095);
}

TEST_F(NumberConv, TimerOffTextTypingOffAndSteps)
{
    texts.entries["GI_AppInd_TimerOff"] = {"Off", "#"};
    // At 10 units a second the value is kept in tenths: "2.5 s" stores 25 with its unit accepted,
    // and "99" would be 990, held to the top of 100. With off set, 0 renders as the text of
    // GI_AppInd_TimerOff.
    const TimerArgs args{.unitsPerSecond = 10, .lo = 0, .hi = 100, .off = true, .strip = 2};
    int v = 0;
    auto r = Render();
    TimerConv(env, r, v, args);
    EXPECT_EQ(r.output, "Off");
    v = 15;
    auto typedOff = Typed("Off");
    EXPECT_EQ(TimerConv(env, typedOff, v, args), 1);
    EXPECT_EQ(v, 0);
    auto typed = Typed("2.5 s");
    EXPECT_EQ(TimerConv(env, typed, v, args), 1);
    EXPECT_EQ(v, 25);
    EXPECT_EQ(typed.output, "  2.5");
    auto high = Typed("99");
    TimerConv(env, high, v, args);
    EXPECT_EQ(v, 100);
    auto on = KeyPress(kBlank);
    TimerConv(env, on, v, args);
    EXPECT_EQ(v, 0);
    // A key press shows the number, not the off text.
    EXPECT_EQ(on.output, "  0.0");
    auto back = KeyPress(kBack);
    TimerConv(env, back, v, args);
    EXPECT_EQ(v, 100);
}

TEST_F(NumberConv, ATimerTypedFarTooLongStoresItsMaximum)
{
    // Numbers far past the int range, a 20-digit one included, still store hi, 250, and return 1
    // for each unit size.
    for (const int units : {1, 10, 1000}) {
        const TimerArgs args{.unitsPerSecond = units, .lo = 5, .hi = 250, .off = false, .strip = 0};
        for (const char* text : {"999999999", "99999999.9", "12345678901234567890"}) {
            int v = 7;
            auto typed = Typed(text);
            EXPECT_EQ(TimerConv(env, typed, v, args), 1);
            EXPECT_EQ(v, 250) << text << " units " << units;
        }
    }
}

TEST_F(NumberConv, MinSecRoundsToTheNearerStepAndLimits)
{
    struct Case {
        const char* typed;
        int after;
        int result;
    };
    const Case cases[] = {{"1:06", 13, 1}, {"1:07", 14, 1}, {"0:00", 1, 1}, {"99:00", 120, 1}, {"10:000", 50, 0}};
    for (const auto& tc : cases) {
        int v = 50;
        auto c = Typed(tc.typed);
        // Here the stored value counts 5-second steps up to 600 seconds: "0:00" is held to 1, or 5
        // seconds, and "99:00" to 120, or 600 seconds, while "10:000" is refused.
        EXPECT_EQ(MinSecConv(c, v, 5, 600, 5), tc.result) << tc.typed;
        EXPECT_EQ(v, tc.after) << tc.typed;
    }
    int v = 120;
    auto on = KeyPress(kBlank);
    MinSecConv(on, v, 5, 600, 5);
    // Space from 120 wraps to 1, shown as " 0:05".
    EXPECT_EQ(v, 1);
    EXPECT_EQ(on.output, " 0:05");
}

// Text with a minus sign typed into a field that holds no negative value is
// refused and the value stays: read without its sign, "-10" would store 10.
// Where the range does hold negatives the sign is taken.
TEST_F(NumberConv, AMinusSignIsRefusedUnlessTheRangeHoldsNegatives)
{
    // The off text lets the "-off" case run against the real off word.
    texts.entries["GI_AppInd_TimerOff"] = {"Off", "#"};
    struct Case {
        const char* what;
        const char* typed;
        std::function<int(cmcCellCapsule&, int&)> run;
        int before;
        int after;  // == before: refused
    };
    const FixedPointArgs level{.storedDecimals = 2, .shownDecimals = 2, .min = 0.01, .max = 2.55};
    const FixedPointArgs offset{.storedDecimals = 6, .shownDecimals = 4, .min = -99.975, .max = 99.975};
    const TimerArgs timer{.unitsPerSecond = 1, .lo = 0, .hi = 255};
    const TimerArgs tenths{.unitsPerSecond = 10, .lo = 0, .hi = 255, .off = true};
    // A case counts as refused where after equals before. The signed level range, -115 to -100,
    // holds only negatives, so -110 is stored. With six stored decimals, -1.5 becomes -1,500,000.
    const Case cases[] = {
        {"integer", "-10", [](auto& c, int& v) { return IntConv(c, v, {.lo = 0, .hi = 255}); }, 77, 77},
        {"integer shown from 1", "-1", [](auto& c, int& v) { return IntConv(c, v, {.lo = 0, .hi = 9, .offset = 1}); }, 4, 4},
        {"integer 1-255", "-0", [](auto& c, int& v) { return IntConv(c, v, {.lo = 1, .hi = 255}); }, 9, 9},
        {"signed level", "-110", [](auto& c, int& v) { return IntConv(c, v, {.lo = -115, .hi = -100}); }, -100, -110},
        {"fixed point", "-1", [&](auto& c, int& v) { return FixedPointConv(c, v, level); }, 100, 100},
        {"fixed point", "1-", [&](auto& c, int& v) { return FixedPointConv(c, v, level); }, 50, 50},
        {"signed offset", "-1.5", [&](auto& c, int& v) { return FixedPointConv(c, v, offset); }, 0, -1500000},
        {"decimal", "-0", [](auto& c, int& v) { return DecimalConv(c, v, 4, 0, 4095, false); }, 12, 12},
        {"decimal", "-12", [](auto& c, int& v) { return DecimalConv(c, v, 4, 0, 4095, false); }, 12, 12},
        {"signed decimal", "-12", [](auto& c, int& v) { return DecimalConv(c, v, 4, -50, 50, false); }, 3, -12},
        {"timer", "-10", [&](auto& c, int& v) { return TimerConv(env, c, v, timer); }, 30, 30},
        {"timer in tenths", "-1", [&](auto& c, int& v) { return TimerConv(env, c, v, tenths); }, 30, 30},
        {"timer off", "-off", [&](auto& c, int& v) { return TimerConv(env, c, v, tenths); }, 30, 30},
        {"minutes and seconds", "-1:00", [](auto& c, int& v) { return MinSecConv(c, v, 0, 3570, 30); }, 5, 5},
        {"tone length", "-0.5", [](auto& c, int& v) {
             // ToneLengthConv works on a byte, so the int is narrowed into one and copied back
             // after the call.
             auto b = static_cast<uint8_t>(v);
             const int changed = ToneLengthConv(c, b);
             v = b;
             return changed;
         }, 20, 20},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(tc.what) + " typed " + tc.typed);
        int v = tc.before;
        auto c = Typed(tc.typed);
        const int changed = tc.run(c, v);
        EXPECT_EQ(v, tc.after);
        EXPECT_EQ(changed, tc.after == tc.before ? 0 : 1);
        // The cell goes on showing what it holds.
        int shown = tc.after;
        auto r = Render();
        tc.run(r, shown);
        EXPECT_EQ(c.output, r.output);
        // Typed straight on the cell, the minus sign opens the editor with
        // itself in it, so the text above is what the editor hands back.
        int untouched = tc.before;
        auto key = KeyPress('-');
        tc.run(key, untouched);
        EXPECT_EQ(key.resultCode, cmcCellCapsule::kOpenEditor);
        EXPECT_EQ(key.output, "-");
        EXPECT_EQ(untouched, tc.before);
    }
}

TEST_F(NumberConv, ToneLengthShowsSecondsStepsByElevenAndStoresTheByte)
{
    uint8_t b = 1;
    auto r = Render();
    ToneLengthConv(r, b);
    // Byte 1 shows 0.011 seconds, one step of 10.9375 ms rounded to the millisecond.
    EXPECT_EQ(r.output, "  0.011");
    auto typed = Typed("0.5");
    EXPECT_EQ(ToneLengthConv(typed, b), 1);
    EXPECT_EQ(b, 46);  // 500 ms / 10.9375 = 45.7
    auto low = Typed("0.001");
    ToneLengthConv(low, b);
    // Typing below one step holds the byte at 1; backspace from 1 wraps to 255, and space from 255
    // wraps back to 1.
    EXPECT_EQ(b, 1);
    auto back = KeyPress(kBack);
    ToneLengthConv(back, b);
    EXPECT_EQ(b, 255);
    auto on = KeyPress(kBlank);
    ToneLengthConv(on, b);
    EXPECT_EQ(b, 1);
}

}  // namespace
