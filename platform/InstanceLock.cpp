#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

InstanceLock::InstanceLock(std::string path) : path_(std::move(path))
{
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0) {
        // The file stays: removing it would let a third copy lock a new file
        // while a second one still waits on the old.
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

std::string InstanceLock::PathFor(const std::string& name)
{
    std::string file;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        file += std::isalnum(c) || ch == '-' || ch == '.' ? ch : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return (std::filesystem::path(runtime) / (file + ".lock")).string();
    }
    // Another user's file of the same name would be closed to this user.
    std::error_code ec;
    return (std::filesystem::temp_directory_path(ec) / (file + "-" + std::to_string(::getuid()) + ".lock")).string();
}

}  // namespace platform
