#include "platform/InstanceLock.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

using platform::InstanceLock;

namespace {

// Sets an environment variable (or removes it) for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(InstanceLock, OneHolderAtATimeAndAnUnusableFileIsNoOtherHolder)
{
    testsupport::TempDir dir;
    {
        InstanceLock first(dir.File("a.lock"));
        EXPECT_TRUE(first.Acquired());
        EXPECT_FALSE(first.HeldElsewhere());
        InstanceLock second(dir.File("a.lock"));
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(second.HeldElsewhere());
    }
    EXPECT_TRUE(InstanceLock(dir.File("a.lock")).Acquired());
    // A lock file that cannot be made says nothing about another copy.
    InstanceLock nowhere(dir.File("missing/folder/a.lock"));
    EXPECT_FALSE(nowhere.Acquired());
    EXPECT_FALSE(nowhere.HeldElsewhere());
}

TEST(InstanceLock, ThePathIsTheUsersOwn)
{
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/4242");
        EXPECT_EQ(InstanceLock::PathFor("Maker Product/APP"), "/run/user/4242/Maker_Product_APP.lock");
    }
    // The shared temporary folder: the file carries the user's number, so a
    // file another user left there never keeps this user's copy out.
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string path = InstanceLock::PathFor("Maker Product");
    EXPECT_NE(path.find("Maker_Product-" + std::to_string(::getuid()) + ".lock"), std::string::npos) << path;
}

}  // namespace
