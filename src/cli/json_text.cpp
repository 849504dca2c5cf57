/*
 * Writes JSON by hand: JsonString quotes and escapes a text, and TJsonObject collects members into
 * members_ one call at a time. Each Add writes a comma when needed, then the quoted name, a colon
 * and the value, and returns the object so that calls can be chained.
 */
#include "cli/json_text.h"

#include <cmath>
#include <cstdio>

namespace zarvex::cli {

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    json += escaped;
                } else {
                    json += c;  // UTF-8 passes as it is
                }
        }
    }
    return json + "\"";
}

void TJsonObject::Name(std::string_view name) {
    // A comma goes before every member but the first, so members_ stays a comma-separated list.
    if (!members_.empty()) members_ += ",";
    members_ += JsonString(name) + ":";
}

TJsonObject& TJsonObject::Add(std::string_view name, std::string_view text) {
    Name(name);
    members_ += JsonString(text);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, bool value) {
    Name(name);
    members_ += value ? "true" : "false";
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, int value) {
    Name(name);
    members_ += std::to_string(value);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, std::int64_t value) {
    Name(name);
    members_ += std::to_string(value);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, double value) {
    if (!std::isfinite(value)) return AddNull(name);
    Name(name);
    char text[32];
    // %.17g keeps enough digits to read the same double back: 3.0 is written as 3 and 0.1 as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    members_ += text;
    return *this;
}

TJsonObject& TJsonObject::AddNull(std::string_view name) {
    Name(name);
    members_ += "null";
    return *this;
}

TJsonObject& TJsonObject::AddRaw(std::string_view name, const std::string& json) {
    Name(name);
    // The text is inserted unchecked, so it must already be one whole JSON value.
    members_ += json;
    return *this;
}

}  // namespace zarvex::cli
