/*
 * Starts a program by path with its standard output and error written to files. A test can signal
 * it and wait for its exit within a time limit. If the object is destroyed before the end was
 * seen, the child is killed and reaped. WaitUntil polls a condition every 20 ms until it holds or
 * the time runs out.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace zarvex::testmedia {

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& outFile, const std::string& errFile) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's descriptors 1 and 2 are opened on the given files, truncated, with mode 0644.
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, which outlive the spawn call; argv[0] is the program itself.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
}

TChildProcess::~TChildProcess() {
    if (ended_) return;
    // SIGKILL first, then waitpid, so the child is reaped.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

void TChildProcess::Signal(int signalNumber) const {
    if (!ended_) kill(pid_, signalNumber);
}

std::optional<int> TChildProcess::Wait(double seconds) {
    int status = 0;
    // With WNOHANG, waitpid returns the pid only once the child has ended; after that, ended_
    // stops any further waitpid on that pid.
    const bool done = WaitUntil(seconds, [&] { return ended_ || waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!done) return std::nullopt;
    if (!ended_) {
        ended_ = true;
        // A child ended by a signal reports -1.
        lastStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return lastStatus_;
}

bool WaitUntil(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace zarvex::testmedia
