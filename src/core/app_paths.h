#pragma once

#include <string>

namespace zarvex {

// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();

// The settings file: beside the executable, or $XDG_CONFIG_HOME/zarvex/ (~/.config/zarvex/)
// when that folder is not writable.
std::string SettingsFilePath(const std::string& executableFolder);

// $HOME/videoconverter (no trailing "/"): the default output and snapshot folder.
std::string DefaultOutputFolder();

// Appends "/" unless the text already ends with one.
std::string WithTrailingSlash(std::string folder);

}  // namespace zarvex
