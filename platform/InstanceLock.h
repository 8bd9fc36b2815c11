#pragma once
#include <string>

namespace platform {

// A lock that at most one process holds: an advisory lock on a file, which the
// system drops when the process ends however it ends, so a crashed copy never
// keeps the next one out.
class InstanceLock {
public:
    // Tries the lock on the file at path (created when missing).
    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock.
    bool Acquired() const { return fd_ >= 0; }
    // True only when another process holds it; a lock file that could not be
    // made or opened says nothing about another copy.
    bool HeldElsewhere() const { return heldElsewhere_; }
    const std::string& Path() const { return path_; }

    // Where a lock named name lives for the current user: the runtime folder
    // ($XDG_RUNTIME_DIR), else the temporary folder, shared by all users, with
    // the user's number after the name; characters other than letters,
    // digits, '-' and '.' in the name become '_'.
    static std::string PathFor(const std::string& name);

private:
    std::string path_;
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace platform
