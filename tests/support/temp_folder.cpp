/*
 * Makes a unique folder under the system's temporary folder with mkdtemp, which fills in the
 * XXXXXX in place, and deletes it with everything in it on destruction, ignoring any error.
 */
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "test_media.h"

namespace zarvex::testmedia {

TTempFolder::TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder like " + pattern);
    path_ = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zarvex::testmedia
