#include "core/version_text.h"

#include "core/version.h"

namespace zarvex {

std::string FormatVersionText(int major, int minor, int release, int build) {
    // No separator after the minor number: the update check reads the text as one decimal number.
    return " " + std::to_string(major) + "." + std::to_string(minor) + std::to_string(release) +
           std::to_string(build) + " ";
}

std::string GetVersionText() {
    return FormatVersionText(ZARVEX_VERSION_MAJOR, ZARVEX_VERSION_MINOR, ZARVEX_VERSION_RELEASE,
                             ZARVEX_VERSION_BUILD);
}

}  // namespace zarvex
