#include "core/cmcFont.h"

#include <climits>
#include <cstdlib>

int cmcMulDiv(int a, int b, int c)
{
    if (c == 0) {
        return 0;
    }
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long q = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    const long long r = negative ? -q : q;
    // Layout numbers are untrusted: a result outside int is held at its edge.
    if (r > INT_MAX) {
        return INT_MAX;
    }
    return r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

namespace {

// -v, held at INT_MAX for the one value whose negation does not fit.
int Negated(int v)
{
    return v == INT_MIN ? INT_MAX : -v;
}

}  // namespace

int cmcFont::Size() const
{
    return Negated(cmcMulDiv(height, 72, kPixelsPerInch));
}

void cmcFont::SetSize(int points)
{
    height = Negated(cmcMulDiv(points, kPixelsPerInch, 72));
}
