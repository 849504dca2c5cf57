/*
 * Runs the CLI binary named by ZARVEX_CLI as a child process, with its standard output and error
 * sent to files in a temporary folder. It then returns the exit status and the text of both files.
 */
#include "cli_run_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "test_media.h"

namespace zarvex::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::string> TCliResult::OutLines() const {
    std::vector<std::string> lines;
    std::stringstream stream(Out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TCliResult RunCli(const std::vector<std::string>& args) {
    testmedia::TTempFolder folder;
    const std::string out = folder.Path("out.txt"), err = folder.Path("err.txt");
    testmedia::TChildProcess child(ZARVEX_CLI, args, out, err);
    // An empty optional from Wait becomes status -1, which is also TCliResult's default.
    const std::optional<int> status = child.Wait(600);
    return {status.value_or(-1), ReadAll(out), ReadAll(err)};
}

}  // namespace zarvex::test
