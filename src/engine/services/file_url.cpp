/*
 * Adds and removes the "file:" prefix for names passed to the demuxer; a null url counts as empty.
 */
#include "engine/services/file_url.h"

#include <string_view>

namespace zarvex {

namespace {

constexpr std::string_view kFileProtocol = "file:";

}  // namespace

std::string FileUrl(const std::string& fileName) {
    const auto colon = fileName.find(':');
    // With no '/', find gives npos, so any ':' adds the prefix: "c:clip.avi" becomes
    // "file:c:clip.avi", while "dir/a:b" stays as it is.
    if (colon == std::string::npos || colon > fileName.find('/')) return fileName;
    return std::string(kFileProtocol) + fileName;
}

std::string FileNameOfUrl(const char* url) {
    const std::string_view name = url ? url : "";
    return std::string(name.starts_with(kFileProtocol) ? name.substr(kFileProtocol.size()) : name);
}

}  // namespace zarvex
