#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zarvex::cli {

// The command line's JSON: members in the order they are added.
using TJson = nlohmann::ordered_json;

// One JSON text on one line. Texts are written as UTF-8; a byte that is not valid UTF-8 (a file
// name from another encoding) is replaced by U+FFFD, so every line parses. Non-finite numbers
// are written as null.
inline std::string JsonLine(const TJson& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zarvex::cli
