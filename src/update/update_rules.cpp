/*
 * Holds the update check's small rules: where the feed files live, when to offer an upgrade, and
 * the wording of the question.
 */
#include "update/update_rules.h"

#include "update/version_number.h"

namespace zarvex {

std::string FeedFolder(const std::string& settingsFile) {
    const auto slash = settingsFile.rfind('/');
    // "cfg/app.ini" gives "cfg/" and a bare name gives "./"; only forward slashes are looked for.
    return slash == std::string::npos ? std::string("./") : settingsFile.substr(0, slash + 1);
}

bool ShouldOfferUpgrade(std::string_view newest, std::string_view running, std::string_view declined) {
    // "3.4" declined is "3.400" declined.
    return IsNewerVersion(newest, running) && VersionNumber(newest) != VersionNumber(declined);
}

std::string UpgradeQuestion(const std::string& productName, const std::string& newestVersion) {
    return "Do you want to upgrade to " + productName + " " + newestVersion + " now?";
}

}  // namespace zarvex
