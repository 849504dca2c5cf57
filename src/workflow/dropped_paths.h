#pragma once

#include <string>
#include <vector>

namespace zarvex {

// The sources that paths dropped on the file list stand for, in the order dropped. A file stands
// for itself, whatever its type (as with "All files" in the open dialog). A folder stands for the
// files directly in it whose extension a format filter lists, sorted by name: its subfolders are
// not entered, so a drop of a large tree does not probe thousands of files, and pictures or
// documents beside the clips are not offered to the probe.
std::vector<std::string> ExpandDroppedPaths(const std::vector<std::string>& dropped);

}  // namespace zarvex
