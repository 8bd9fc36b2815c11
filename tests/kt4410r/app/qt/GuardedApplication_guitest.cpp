#include "app/qt/GuardedApplication.h"

#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An exception that reaches the top is shown in an error box with its text,
// and the program ends cleanly with 0.
TEST(GuardedApplication, AnExceptionAtTheTopIsShownAndEndsWithZero)
{
    testsupport::ScriptedMessageBox boxes;
    EXPECT_EQ(GuardedApplication::RunGuarded([] { return 3; }), 3);
    EXPECT_TRUE(boxes.History().empty());

    EXPECT_EQ(GuardedApplication::RunGuarded([]() -> int { throw std::runtime_error("Disk on fire."); }), 0);
    EXPECT_EQ(GuardedApplication::RunGuarded([]() -> int { throw 42; }), 0);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, "Disk on fire.");
    EXPECT_EQ(boxes.History()[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(boxes.History()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_FALSE(boxes.History()[0].caption.empty());
    EXPECT_EQ(boxes.History()[1].text, "Unknown error.");
}

TEST(GuardedApplication, AnExceptionInAnEventHandlerEndsTheEventLoop)
{
    testsupport::QtTestApp();
    testsupport::ScriptedMessageBox boxes;
    bool later = false;
    QTimer::singleShot(0, [] {
        GuardedApplication::DeliverGuarded([]() -> bool { throw std::runtime_error("Handler failed."); });
    });
    // A safety net that the failure makes unnecessary; it dies with the test.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&later] {
        later = true;
        QApplication::exit(7);
    });
    safety.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(later);
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text, "Handler failed.");
    EXPECT_TRUE(GuardedApplication::DeliverGuarded([] { return true; }));
}

}  // namespace
