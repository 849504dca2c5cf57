#pragma once

// Where the update check keeps the feed, where it fetches it from, and when it offers a newer
// version. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvex {

// The feed as last downloaded, and the kept copy that stands in while the site cannot be reached.
inline constexpr const char* FeedFileName = "zarvexnet.xml";
inline constexpr const char* KeptFeedFileName = "zarvex.xml";

// Used when the settings name no other address ("updateFeedUrl").
inline constexpr const char* DefaultFeedUrl = "https://www.zarvex.com/zarvex/zarvexnet.xml";

// Feeds and their kept copies are small; a larger body is refused.
inline constexpr std::int64_t MaxFeedBytes = 1 << 20;

// The folder that holds the settings file, with a trailing "/": the feed files live beside it.
std::string FeedFolder(const std::string& settingsFile);

// Whether to ask about the feed's version: it is newer than the running one, and the user has
// not already said no to this very version.
bool ShouldOfferUpgrade(std::string_view newest, std::string_view running, std::string_view declined);

inline constexpr const char* UpgradeTitle = "Warning - New Version Available for Download.";
std::string UpgradeQuestion(const std::string& productName, const std::string& newestVersion);

}  // namespace zarvex
