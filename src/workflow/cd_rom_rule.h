#pragma once

#include <string>

namespace zarvex {

// Whether a volume counts as a CD-ROM, where no output folder may be: read-only, or an optical
// disc's file system (iso9660, udf). Qt-free; the folder chooser asks QStorageInfo for the facts.
bool IsCdRomVolume(bool readOnly, const std::string& fileSystemType);

}  // namespace zarvex
