#pragma once

#include <map>
#include <string>
#include <vector>

#include "workflow/source_opener.h"

namespace zarvex {

// Opens every source as a file of DefaultDuration microseconds, except those given a duration of
// their own or marked as broken. Remembers what it was asked to open.
class TFakeSourceOpener : public ISourceOpener {
public:
    std::int64_t DefaultDuration = 2'000'000;
    std::map<std::string, std::int64_t> Durations;
    std::map<std::string, std::string> Broken;  // path -> error text
    std::vector<std::string> Opened;

    TOpenedSource Open(const std::string& sourceFile) override {
        Opened.push_back(sourceFile);
        if (const auto broken = Broken.find(sourceFile); broken != Broken.end())
            return {false, 0, broken->second};
        const auto duration = Durations.find(sourceFile);
        return {true, duration != Durations.end() ? duration->second : DefaultDuration, {}};
    }
};

}  // namespace zarvex
