#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "engine/services/log_level.h"
#include "log_capture.h"

namespace zarvex {

// The probe refuses to work until the loader has loaded the engine's libraries.
void LoadEngineLibraries();

using test::TLogCapture;
using test::TLogged;

// The lines of a text whose every line ends with "\r\n"; a bare "\n" fails the calling test.
std::vector<std::string> CrLfLines(const std::string& text);

// Whether text matches a pattern in which "*" stands for any run of characters.
bool WildcardMatch(const std::string& pattern, const std::string& text);

// How many of this process's file descriptors are open on the file.
int OpenDescriptors(const std::string& path);

}  // namespace zarvex
