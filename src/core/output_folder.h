#pragma once

#include <string>

#include "core/ini_file.h"
#include "core/message_box.h"

namespace zarvex {

// Reads a folder setting ("OutPutDir" or "SnapOutPutDir", default $HOME/videoconverter), creates it
// with its parents when missing, and returns it with a trailing "/". A folder that is not an
// absolute path or cannot be created is reported once in a "Warning" box, replaced by the default folder
// (created and written back to the key) and the default is returned.
std::string CheckOutputFolder(TIniFile& settings, IMessageBox& messages, const char* key);

}  // namespace zarvex
