// The window tests of this program share the one test QApplication, made
// before the first test runs.
#include "testsupport/QtTestApp.h"

#include <gtest/gtest.h>

namespace {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testsupport::QtTestApp(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
