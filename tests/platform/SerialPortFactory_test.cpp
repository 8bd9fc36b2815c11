/*
 * Checks that CreateSerialPort makes a TermiosSerialPort by default, that a
 * ScopedSerialPortFactory's function is used in its place while the scoped object lives, and that
 * the default comes back once it leaves scope.
 */
#include "platform/SerialPort.h"
#include "platform/TermiosSerialPort.h"

#include <gtest/gtest.h>

using platform::TermiosSerialPort;

TEST(SerialPortFactory, DefaultMakesATermiosPortAndAnInstalledFactoryWinsUntilRestored)
{
    EXPECT_NE(dynamic_cast<TermiosSerialPort*>(platform::CreateSerialPort().get()), nullptr);
    int made = 0;
    {
        platform::ScopedSerialPortFactory scoped([&made] {
            ++made;
            return std::unique_ptr<platform::SerialPort>();
        });
        EXPECT_EQ(platform::CreateSerialPort(), nullptr);
        EXPECT_EQ(made, 1);
    }
    EXPECT_NE(dynamic_cast<TermiosSerialPort*>(platform::CreateSerialPort().get()), nullptr);
}
