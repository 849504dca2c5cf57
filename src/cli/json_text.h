#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvex::cli {

// A JSON object written member by member on one line; values are escaped, numbers written so
// that every reader takes them back unchanged.
class TJsonObject {
public:
    TJsonObject& Add(std::string_view name, std::string_view text);
    TJsonObject& Add(std::string_view name, const char* text) { return Add(name, std::string_view(text)); }
    TJsonObject& Add(std::string_view name, const std::string& text) {
        return Add(name, std::string_view(text));
    }
    TJsonObject& Add(std::string_view name, bool value);
    TJsonObject& Add(std::string_view name, int value);
    TJsonObject& Add(std::string_view name, std::int64_t value);
    TJsonObject& Add(std::string_view name, double value);
    TJsonObject& AddNull(std::string_view name);
    // A member whose value is already JSON text (an object within this one).
    TJsonObject& AddRaw(std::string_view name, const std::string& json);

    std::string Text() const { return "{" + members_ + "}"; }

private:
    void Name(std::string_view name);
    std::string members_;
};

// text as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace zarvex::cli
