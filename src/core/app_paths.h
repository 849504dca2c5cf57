#pragma once

#include <string>

namespace zarvex {

// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();

// Whether the program runs installed: its shipped data is not beside the executable but in the
// share folder the install rules put it in (/usr/share/zarvex/ for /usr/bin/).
bool IsInstalled(const std::string& executableFolder);

// The folder of the shipped data (profile file, skin pictures, user guide), with a trailing "/":
// the share folder for an installed program, else the executable folder (a build tree or a copied
// folder holds both together).
std::string DataFolder(const std::string& executableFolder);

// The settings file: beside the executable when it is not installed and its folder is writable,
// otherwise in $XDG_CONFIG_HOME/zarvex/ (~/.config/zarvex/). An installed program never writes
// beside itself, even when run by root.
std::string SettingsFilePath(const std::string& executableFolder);

// The user guide (Markdown, with its pictures beside it) in the data folder.
std::string UserGuideFile(const std::string& executableFolder);

// $HOME/videoconverter (no trailing "/"): the default output and snapshot folder.
std::string DefaultOutputFolder();

// Appends "/" unless the text already ends with one.
std::string WithTrailingSlash(std::string folder);

}  // namespace zarvex
