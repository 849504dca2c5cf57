#pragma once

#include <string>

#include "update/news_list.h"

namespace zarvex {

// The address a click on a news entry opens: its link with the product and the newest version as
// the query ("?Zarvex Video to Audio Converter 3.400", blanks encoded), so the site knows who asks.
// Empty unless the link is an http or https address.
std::string NewsLinkAddress(const TAdInfo& entry, const std::string& productName,
                            const std::string& newestVersion);

}  // namespace zarvex
