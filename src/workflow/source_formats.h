#pragma once

#include <span>
#include <string>
#include <vector>

namespace zarvex {

// One entry of the open dialog's file type list.
struct TSourceFilter {
    const char* Description;
    const char* Patterns;  // "*.ext" patterns separated by ";"
};

// The file types offered when adding files, in the order shown; the last one takes every file.
std::span<const TSourceFilter> SourceFilters();

// A filter's patterns for a Linux file dialog: lower case (the dialog matches without regard to
// case), each once, and "*" for "*.*", which would miss names without a dot.
std::vector<std::string> FilterPatterns(const TSourceFilter& filter);

// Whether a file name has an extension one of the format filters lists (every filter but the
// last), in any letter case.
bool IsListedSourceFormat(const std::string& fileName);

}  // namespace zarvex
