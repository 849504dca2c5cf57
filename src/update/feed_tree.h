#pragma once

// The maker's feed as a small tree of elements, and the one way the program reads values from it.
// Qt-free; feed_document.h parses files into it.
//
//   <XMLPackage><count number="2"/><videoversion number="3.400"/>
//     <row0 info="..." url="https://..."/><row1 .../></XMLPackage>
//
//   ReadFeedValue(&root, "XMLPackage.row1", "url", ".")

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarvex {

struct TFeedElement {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;  // the character data directly inside the element
    std::vector<TFeedElement> Children;

    // The first child with exactly this name; nullptr when there is none.
    const TFeedElement* Child(std::string_view name) const;
    // The attribute's value; nullptr when the element has no such attribute.
    const std::string* Attribute(std::string_view name) const;
};

// The text "error": what a failed read returns.
inline constexpr const char* FeedReadError = "error";

// The path is split at the delimiter; its first part must be the root's name and each further part
// names the first child of that name. At the last element: the named attribute's value, or the
// element's text when the attribute name is blank. Names match exactly, letter case included.
// A root that is not the path's first part, or a missing child: "". No document (a file missing
// or not well-formed) or a missing attribute: "error".
std::string ReadFeedValue(const TFeedElement* root, std::string_view path, std::string_view attribute,
                          std::string_view delimiter);

}  // namespace zarvex
