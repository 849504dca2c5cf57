#pragma once

#include <string>

namespace zarvex {

// The name handed to the demuxer for a local file: "file:" goes before a name that has a ":"
// ahead of its first "/", so that it is not taken for a protocol ("a:b.mp4", "c:clip.avi").
std::string FileUrl(const std::string& fileName);

// The file name back from such a name (one leading "file:" removed).
std::string FileNameOfUrl(const char* url);

}  // namespace zarvex
