/*
 * Converts between whole hertz and megahertz text, and moves a typed frequency up to the nearest
 * channel raster point that its typed precision still covers.
 */
#include "model/FrequencyText.h"

#include "model/NumberText.h"

#include <cstdio>

std::string FrequencyText(long long hz)
{
    char text[48];
    // For example, 145500000 gives "145.500000".
    std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
    return text;
}

long long ReadTypedFrequency(std::string_view text)
{
    std::string kept = FilterText(text, ".");
    if (kept.size() > 9) {
        kept.resize(9);
    }
    // Nothing left after filtering, or a refused minus sign, gives -1.
    if (kept.empty() || MinusSignRefused(text, 0)) {
        return -1;
    }
    long long hz = ReadScaled(kept, 6);
    ClampValue(0LL, 799999999LL, hz);
    return hz;
}

long long SnapFrequency(long long f, bool wide)
{
    const long long r1 = wide ? 5000 : 2500;
    const long long r2 = wide ? 6250 : 3125;
    const long long step = wide ? 1250 : 625;
    if (f < 0) {
        return -1;
    }
    // The typed digits end at the digit of d: anything from f to f + d - 1
    // was meant.
    long long d = 100000;
    // d becomes the largest power of ten, up to 100000, that divides f. For f = 145127000, d is
    // 1000, so the digits typed cover 145127000 to 145127999.
    while (d > 1 && f % d != 0) {
        d /= 10;
    }
    const long long last = f + d - 1;
    // Counting up from f rounded down to 100 kHz keeps the candidates on a grid aligned to 100
    // kHz. In the example the narrow step of 625 reaches 145127500, a multiple of 2500 at or above
    // f, which is returned.
    for (long long c = f - f % 100000; c <= last; c += step) {
        if (c >= f && (c % r1 == 0 || c % r2 == 0)) {
            return c;
        }
    }
    return -1;
}
