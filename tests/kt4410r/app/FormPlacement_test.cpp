/*
 * Runs a parameterized test of KeepOnWorkArea on stored bounds, from ordinary values to the int
 * limits. Each case gives the exact expected placement on a 1280 x 984 work area. The test also
 * checks that at least kFormGrip pixels stay on the area horizontally and that the top lies
 * between the area's top and kFormGrip above its bottom.
 */
#include "app/FormPlacement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PlacementCase {
    const char* what;
    platform::Rect stored;
    platform::Rect placed;
};

class FormPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The work area of a 1280 x 1024 screen with a task bar at the bottom.
constexpr platform::Rect kArea{0, 0, 1280, 984};

// Whatever the settings hold, the form lands with a grip on the work area,
// no larger than it.
TEST_P(FormPlacementTest, StoredBoundsLandOnTheWorkArea)
{
    const PlacementCase& c = GetParam();
    const platform::Rect b = KeepOnWorkArea(c.stored, kArea);
    EXPECT_EQ(b, c.placed);
    EXPECT_LE(b.left, kArea.Right() - kFormGrip);
    // Widens to long long, so that left + width cannot overflow for the INT_MAX and INT_MIN cases.
    EXPECT_GE(static_cast<long long>(b.left) + b.width, kArea.left + kFormGrip);
    EXPECT_GE(b.top, kArea.top);
    EXPECT_LE(b.top, kArea.Bottom() - kFormGrip);
}

// In the "off to the right" case, left 2000 lands at 1264, which is the area's right edge minus
// the grip.
INSTANTIATE_TEST_SUITE_P(
    Settings, FormPlacementTest,
    ::testing::Values(PlacementCase{"on the area", {100, 50, 800, 600}, {100, 50, 800, 600}},
                      PlacementCase{"off to the right", {2000, 50, 800, 600}, {1264, 50, 800, 600}},
                      PlacementCase{"off to the left", {-900, 50, 800, 600}, {-784, 50, 800, 600}},
                      PlacementCase{"above", {100, -40, 800, 600}, {100, 0, 800, 600}},
                      PlacementCase{"below", {100, 5000, 800, 600}, {100, 968, 800, 600}},
                      PlacementCase{"wider than the area", {100, 50, 3000, 600}, {100, 50, 1280, 600}},
                      PlacementCase{"largest numbers", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {1264, 968, 1280, 984}},
                      PlacementCase{"smallest numbers", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {16, 0, 0, 0}},
                      PlacementCase{"left and width at their ends", {INT_MIN, 0, INT_MAX, 10}, {-1264, 0, 1280, 10}},
                      PlacementCase{"negative size", {100, 50, -5, -5}, {100, 50, 0, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        // Builds a test name by turning every non-alphanumeric character into an underscore. For
        // example, "off to the right" becomes off_to_the_right.
        std::string name;
        for (const char* p = info.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

}  // namespace
