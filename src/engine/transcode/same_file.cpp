/*
 * Compares two paths with std::filesystem::equivalent; any error, such as a missing path, counts
 * as different.
 */
#include "engine/transcode/same_file.h"

#include <filesystem>
#include <system_error>

namespace zarvex {

bool IsSameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(first, second, error);
    return same && !error;
}

}  // namespace zarvex
