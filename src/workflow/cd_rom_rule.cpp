/*
 * Read-only volumes and iso9660 or udf file systems count as CD-ROMs.
 */
#include "workflow/cd_rom_rule.h"

namespace zarvex {

bool IsCdRomVolume(bool readOnly, const std::string& fileSystemType) {
    return readOnly || fileSystemType == "iso9660" || fileSystemType == "udf";
}

}  // namespace zarvex
