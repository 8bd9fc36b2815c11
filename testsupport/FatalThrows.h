#pragma once
#include "platform/FatalError.h"

namespace testsupport {

// While alive, a fatal failure throws platform::FatalFailure instead of ending
// the test program.
class FatalThrows {
public:
    FatalThrows()
        : previous_(platform::SetFatalHandler([](const std::string& caption, const std::string& message) {
              throw platform::FatalFailure(caption, message);
          }))
    {
    }
    ~FatalThrows() { platform::SetFatalHandler(std::move(previous_)); }
    FatalThrows(const FatalThrows&) = delete;
    FatalThrows& operator=(const FatalThrows&) = delete;

private:
    platform::FatalHandler previous_;
};

}  // namespace testsupport

// Expects statement to end in a fatal failure whose text is exactly message.
#define EXPECT_FATAL(statement, message)                                      \
    do {                                                                      \
        ::testsupport::FatalThrows fatal_throws_guard_;                       \
        try {                                                                 \
            statement;                                                        \
            ADD_FAILURE() << "no fatal failure from " #statement;             \
        } catch (const ::platform::FatalFailure& failure_) {                  \
            EXPECT_EQ(std::string(failure_.what()), std::string(message));   \
        }                                                                     \
    } while (0)
