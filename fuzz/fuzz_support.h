#pragma once

// What the fuzz targets share: reading an input's parts, and a scratch file of their own.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace zarvex::fuzz {

// A file of this process in memory-backed /dev/shm when there is one (targets write it for every
// input), removed at exit.
inline std::string ScratchFile(const std::string& name) {
    const char* shm = "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = access(shm, W_OK) == 0 ? shm : tmp ? tmp : "/tmp";
    static std::string path;
    path = folder + "/zarvex-fuzz-" + std::to_string(getpid()) + "-" + name;
    std::atexit([] { unlink(path.c_str()); });
    return path;
}

// An input taken apart: lines from the front, numbers from the back, then the rest. Any input is
// read somehow, so every input the fuzzer makes reaches the code under test.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The bytes up to the next line feed (taken, not returned), or all that is left.
    std::string Line() {
        const std::size_t end = rest_.find('\n');
        std::string line(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return line;
    }

    // A number from low to high, from up to eight bytes at the end (low when none are left).
    template <class T>
    T Number(T low, T high) {
        std::uint64_t raw = 0;
        for (int i = 0; i < 8 && !rest_.empty(); ++i) {
            raw = raw << 8 | static_cast<std::uint8_t>(rest_.back());
            rest_.remove_suffix(1);
        }
        const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
        const std::uint64_t offset =
            span == std::numeric_limits<std::uint64_t>::max() ? raw : raw % (span + 1);
        return static_cast<T>(static_cast<std::uint64_t>(low) + offset);
    }

    std::string Rest() {
        std::string rest(rest_);
        rest_ = {};
        return rest;
    }

private:
    std::string_view rest_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

}  // namespace zarvex::fuzz
