/*
 * Checks NewsLinkAddress against a table of feed addresses. An http or https address, with the
 * scheme in any letter case and lowered in the result, gets the product name and version appended
 * as a percent-encoded query, after '&' when it already has a query. An empty version leaves out
 * the version and its space. Any other scheme, text that merely contains one, a bare scheme or an
 * empty address gives an empty string.
 */
#include "update/news_link.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(NewsLink, OnlyWebLinksOpenAndTheQueryIsEncoded) {
    const struct {
        const char* Url;
        const char* Version;
        std::string Address;
    } cases[] = {
        {"https://www.zarvex.com/x.html", "3.400",
         "https://www.zarvex.com/x.html?Zarvex%20Video%20to%20Audio%20Converter%203.400"},
        {"http://www.zarvex.com/x.html", "",
         "http://www.zarvex.com/x.html?Zarvex%20Video%20to%20Audio%20Converter"},
        {"HTTPS://www.zarvex.com/", "3.400",
         "https://www.zarvex.com/?Zarvex%20Video%20to%20Audio%20Converter%203.400"},
        {"https://www.zarvex.com/x?from=feed", "3.400",
         "https://www.zarvex.com/x?from=feed&Zarvex%20Video%20to%20Audio%20Converter%203.400"},
        {"mailto:news@zarvex.com", "3.400", ""},
        {"file:///etc/passwd", "3.400", ""},
        {"javascript:alert(1)", "3.400", ""},
        {"ftp://www.zarvex.com/x", "3.400", ""},
        {"see http://www.zarvex.com", "3.400", ""},  // "http" somewhere in the text is not a link
        {"https://", "3.400", ""},
        {"", "3.400", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewsLinkAddress({"News", c.Url}, "Zarvex Video to Audio Converter", c.Version), c.Address)
            << c.Url;
    // Every built-in news entry must produce a link, whatever product name and version are passed.
    for (const TAdInfo& entry : BuiltInNews())
        EXPECT_NE(NewsLinkAddress(entry, "P", "1"), "") << entry.Info;
}

}  // namespace
}  // namespace zarvex
