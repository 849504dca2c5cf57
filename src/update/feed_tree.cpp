/*
 * Looks up values in a parsed feed tree. A path such as "XMLPackage.row1" is split into names: the
 * first is matched against the root and each further one against the first child of that name. The
 * last element yields an attribute's value or its text.
 */
#include "update/feed_tree.h"

#include "engine/services/ascii_text.h"

namespace zarvex {

namespace {

std::vector<std::string_view> SplitPath(std::string_view path, std::string_view delimiter) {
    std::vector<std::string_view> parts;
    // An empty delimiter would match at every position, so the whole path becomes one name.
    if (delimiter.empty()) return {path};
    std::size_t start = 0;
    for (std::size_t at; (at = path.find(delimiter, start)) != std::string_view::npos;
         start = at + delimiter.size())
        parts.push_back(path.substr(start, at - start));
    // The tail after the last delimiter is always added, so "a.b." yields "a", "b" and an empty
    // name, and an empty path yields one empty name; parts is therefore never empty when front()
    // is read.
    parts.push_back(path.substr(start));
    return parts;
}

}  // namespace

const TFeedElement* TFeedElement::Child(std::string_view name) const {
    for (const TFeedElement& child : Children)
        if (child.Name == name) return &child;
    return nullptr;
}

const std::string* TFeedElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : Attributes)
        if (key == name) return &value;
    return nullptr;
}

std::string ReadFeedValue(const TFeedElement* root, std::string_view path, std::string_view attribute,
                          std::string_view delimiter) {
    if (!root) return FeedReadError;
    const std::vector<std::string_view> parts = SplitPath(path, delimiter);
    if (root->Name != parts.front()) return {};
    const TFeedElement* element = root;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        element = element->Child(parts[i]);
        if (!element) return {};
    }
    if (TrimBlanks(attribute).empty()) return element->Text;
    const std::string* value = element->Attribute(attribute);
    return value ? *value : FeedReadError;
}

}  // namespace zarvex
