#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarvex::testmedia {

// A program run by a test (no shell involved), its standard output and error written to files.
// A child still running when this goes is killed and waited for.
class TChildProcess {
public:
    TChildProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outFile, const std::string& errFile);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    void Signal(int signalNumber) const;
    // The exit status once the child has ended within the time, -1 when a signal ended it; none
    // when it is still running.
    std::optional<int> Wait(double seconds);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int lastStatus_ = -1;
};

// Polls condition every 20 ms for at most the time given; whether it came true.
bool WaitUntil(double seconds, const std::function<bool()>& condition);

}  // namespace zarvex::testmedia
