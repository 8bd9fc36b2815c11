/*
 * Starts the built program in a child process with a private runtime folder as its working
 * directory. It waits for the child's lock file to appear, then checks that AnotherCopyRuns
 * reports the running copy. The child is terminated and reaped before the folder is removed.
 */
#include "qt/AdjustProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A copy of the program that is running keeps the next one out.
TEST(SingleInstance, ARunningCopyIsSeen)
{
    // The process id in the folder name keeps parallel runs apart.
    const auto folder = std::filesystem::temp_directory_path() / ("kt4411r_instance_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string exe = std::string(RS_BIN_DIR) + "/KT4411R";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sets the offscreen platform and its folder, then execs the program. _exit(127) is
    // reached only if exec fails, so the child never returns into the test runner.
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::chdir(folder.c_str());
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto lock = folder / "KT4411R.lock";
    // Polls up to 100 times at 50 ms, about five seconds, for the child to take its lock.
    for (int i = 0; i < 100 && !std::filesystem::exists(lock); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(lock));
    // The parent set the same XDG_RUNTIME_DIR before forking, so it checks the same lock path.
    EXPECT_TRUE(kt4411r::AnotherCopyRuns());
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
}
