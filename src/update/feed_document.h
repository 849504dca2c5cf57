#pragma once

// Reading the maker's feed from bytes or a file into its element tree, with nothing that a
// hostile document could use: no document type declaration (and so no entity of its own, internal
// or external), a bounded depth and element count, and at most MaxFeedBytes.
//
//   const std::optional<TFeedElement> feed = LoadFeedFile(folder + KeptFeedFileName);
//   const std::string count = ReadFeedValue(feed ? &*feed : nullptr, "XMLPackage.count", "number", ".");

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "update/feed_tree.h"

namespace zarvex {

// Nothing when the bytes are not a well-formed document within the limits above.
std::optional<TFeedElement> ParseFeedDocument(const QByteArray& bytes);

// Nothing when the file is missing, unreadable, too large or not a feed document.
std::optional<TFeedElement> LoadFeedFile(const std::string& fileName);

// ReadFeedValue of feed_tree.h over a file, loaded for this one read.
std::string ReadFeedValue(const std::string& fileName, std::string_view path, std::string_view attribute,
                          std::string_view delimiter);

}  // namespace zarvex
