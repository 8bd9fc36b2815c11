/*
 * Reports fatal errors through one replaceable handler and finds the program's own path from
 * /proc/self/exe. Fatal captions the message with the executable's file name, passes both to the
 * installed handler or else prints them to standard error, and aborts unless the handler leaves by
 * throwing.
 */
#include "platform/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

FatalHandler& Handler()
{
    static FatalHandler handler;
    return handler;
}

std::filesystem::path ExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Any failure to read the link gives an empty path, so both name functions then return empty.
    return ec ? std::filesystem::path() : path;
}

}  // namespace

void Fatal(const std::string& message)
{
    const std::string caption = ProgramFileName();
    if (Handler()) {
        Handler()(caption, message);
    } else {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    }
    std::abort();
}

FatalHandler SetFatalHandler(FatalHandler handler)
{
    FatalHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

std::string ProgramFileName()
{
    return ExecutablePath().filename().string();
}

std::string ProgramFolder()
{
    auto path = ExecutablePath();
    if (path.empty()) {
        return {};
    }
    std::string folder = path.parent_path().string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace platform
