#pragma once

namespace bench {

// The exit code of a program that the start-up probe ended once it had started.
constexpr int kStartedCode = 42;

}  // namespace bench
