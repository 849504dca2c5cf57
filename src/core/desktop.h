#pragma once

#include <string>
#include <vector>

namespace zarvex {

// Opening web pages and folders with the desktop's own programs.
class IDesktop {
public:
    virtual ~IDesktop() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void OpenFolder(const std::string& folder) = 0;
};

// Remembers what it was asked to open; for tests and the command line.
class TRecordingDesktop : public IDesktop {
public:
    void OpenUrl(const std::string& url) override { Opened.push_back(url); }
    void OpenFolder(const std::string& folder) override { Opened.push_back(folder); }
    std::vector<std::string> Opened;
};

}  // namespace zarvex
