#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// An internal consistency failure ends the program. The handler shows the
// error (caption: the program's file name) and must not return; when one does
// return anyway the process is aborted. Tests install a handler that throws
// FatalFailure so that fatal paths become ordinary exception checks.
using FatalHandler = std::function<void(const std::string& caption, const std::string& message)>;

[[noreturn]] void Fatal(const std::string& message);

// Installs a handler and returns the previous one (empty means the default:
// print to standard error and abort).
FatalHandler SetFatalHandler(FatalHandler handler);

// The running program's file name without its folder; empty when unknown.
std::string ProgramFileName();

// The program's folder with a trailing separator; empty when unknown.
std::string ProgramFolder();

class FatalFailure : public std::runtime_error {
public:
    FatalFailure(std::string caption, const std::string& message)
        : std::runtime_error(message), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }

private:
    std::string caption_;
};

}  // namespace platform
