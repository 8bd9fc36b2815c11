/*
 * Measures how long each program takes to start against a bare Qt window by launching both as
 * child processes in turn and timing each until it exits. The child runs with a preloaded probe
 * library and the offscreen Qt platform, and a start counts only when the child exits with
 * kStartedCode. Any other end, or passing the 20-second limit, fails that program. Warm-up pairs
 * are discarded, and the medians of wall time, processor time and their per-pair ratios are
 * printed.
 */
#include "bench/StartupBench.h"

#include "bench/StartupProbe.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The parent's environment, walked to build the child's.
extern char** environ;

namespace bench {
namespace {

constexpr int kWarmUpRuns = 2;
constexpr auto kRunLimit = std::chrono::seconds(20);

struct Start {
    double wallMs = -1;  // negative: the program did not end as the probe ends it
    double cpuMs = 0;    // user and system time of the process
};

// One start of the program in folder (as ./name, its home, settings and lock
// files in that folder too).
Start StartOnce(const std::string& binDir, const std::string& folder, const std::string& executable)
{
    std::filesystem::create_directories(folder + "/home");
    std::filesystem::create_directories(folder + "/run");
    // Qt expects XDG_RUNTIME_DIR to be accessible by its owner alone (mode 0700).
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in the child of a threaded process.
    const std::vector<std::pair<std::string, std::string>> overrides{
        {"HOME", folder + "/home"},
        {"XDG_CONFIG_HOME", folder + "/home"},
        {"XDG_RUNTIME_DIR", folder + "/run"},
        {"COM1", "/nonexistent"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LD_PRELOAD", binDir + "/librs_startup_probe.so"},
    };
    std::vector<std::string> environment;
    // Entries whose key is overridden are dropped and the overrides appended, so each key appears
    // once, e.g. the parent's HOME gives way to folder/home.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (std::none_of(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == key; })) {
            environment.push_back(entry);
        }
    }
    for (const auto& [key, value] : overrides) environment.push_back(key + "=" + value);
    std::vector<char*> envp;
    // envp points into the strings of environment, which live to the end of the function and so
    // outlive execve.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = executable;
    // A relative path such as "./name" resolves against folder, because the child changes into it
    // before execve.
    char* argv[] = {program.data(), nullptr};

    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        // A failed chdir or /dev/null open ends the child with 127, which is not kStartedCode, so
        // the start counts as failed.
        if (::chdir(folder.c_str()) != 0 || null < 0) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    Start start;
    // A failed fork leaves wallMs at -1.
    if (pid < 0) return start;
    int status = 0;
    rusage usage{};
    // Polls every 200 microseconds instead of blocking so the time limit can be checked; wait4
    // also fills usage with the child's processor time.
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - begin > kRunLimit) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            return start;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kStartedCode) {
        // Taken when the exit is seen, so it can run up to one poll interval past the real end.
        start.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
        start.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    return start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string NameOf(const std::string& folder)
{
    // The text after the last slash, or the whole folder when it has none (npos + 1 is 0).
    return folder.substr(folder.find_last_of('/') + 1);
}

}  // namespace

int RunStartupBench(const std::string& binDir, const std::vector<std::string>& programFolders, int pairs)
{
    int failures = 0;
    for (const std::string& folder : programFolders) {
        const std::string name = NameOf(folder);
        const std::string bare = folder + "/bare";
        std::vector<double> programWall, bareWall, wallRatios;
        std::vector<double> programCpu, bareCpu, cpuRatios;
        bool ok = true;
        // Bare window and program alternate within each pair so both meet similar machine
        // conditions; the first kWarmUpRuns pairs are run but not recorded, and one failed start
        // ends the loop.
        for (int i = 0; i < kWarmUpRuns + pairs && ok; ++i) {
            const Start b = StartOnce(binDir, bare, binDir + "/rs_bare_window");
            const Start p = StartOnce(binDir, folder, "./" + name);
            ok = b.wallMs > 0 && p.wallMs > 0;
            if (ok && i >= kWarmUpRuns) {
                bareWall.push_back(b.wallMs);
                programWall.push_back(p.wallMs);
                // Ratios are taken per pair, so the printed median ratio need not equal the ratio
                // of the two medians.
                wallRatios.push_back(p.wallMs / b.wallMs);
                bareCpu.push_back(b.cpuMs);
                programCpu.push_back(p.cpuMs);
                cpuRatios.push_back(b.cpuMs > 0 ? p.cpuMs / b.cpuMs : 0);
            }
        }
        if (!ok) {
            std::printf("%-8s start-up: did not come to wait for the user with its window shown\n", name.c_str());
            ++failures;
            continue;
        }
        std::printf("%-8s start-up: wall %6.1f ms against %6.1f ms, ratio %.2f x;  processor %6.1f ms against "
                    "%6.1f ms, ratio %.2f x\n",
                    name.c_str(), Median(programWall), Median(bareWall), Median(wallRatios), Median(programCpu),
                    Median(bareCpu), Median(cpuRatios));
    }
    return failures;
}

}  // namespace bench
