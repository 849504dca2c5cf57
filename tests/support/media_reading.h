#pragma once

// What tests need to read media back with the libraries.

#include <string>

#include "engine/services/ff_ptr.h"

namespace zarvex::testmedia {

// The engine's libraries through the process-wide loader, which the probe and the engine need
// first; throws std::runtime_error with the loader's reason when they cannot be loaded.
void LoadEngineLibraries();

// A media file opened and analysed for reading back; throws std::runtime_error naming the file.
AVFormatInputPtr OpenForReading(const std::string& path);

}  // namespace zarvex::testmedia
