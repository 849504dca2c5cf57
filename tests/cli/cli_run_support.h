#pragma once

#include <string>
#include <vector>

namespace zarvex::test {

// What one run of the zarvex-cli binary printed and returned.
struct TCliResult {
    int Status = -1;
    std::string Out;
    std::string Err;
    std::vector<std::string> OutLines() const;
};

// Runs the built zarvex-cli with these arguments (no shell involved), its output captured.
TCliResult RunCli(const std::vector<std::string>& args);

}  // namespace zarvex::test
