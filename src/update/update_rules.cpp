#include "update/update_rules.h"

#include "engine/services/ascii_text.h"
#include "update/version_number.h"

namespace zarvex {

std::string FeedFolder(const std::string& settingsFile) {
    const auto slash = settingsFile.rfind('/');
    return slash == std::string::npos ? std::string("./") : settingsFile.substr(0, slash + 1);
}

bool ShouldOfferUpgrade(std::string_view newest, std::string_view running, std::string_view declined) {
    return IsNewerVersion(newest, running) && TrimBlanks(newest) != TrimBlanks(declined);
}

std::string UpgradeQuestion(const std::string& productName, const std::string& newestVersion) {
    return "Do you want to upgrade to " + productName + " " + newestVersion + " now?";
}

}  // namespace zarvex
