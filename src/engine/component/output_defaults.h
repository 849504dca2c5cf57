#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component/option_records.h"

namespace zarvex {

// The codec, preset, frame size and filter choices of one output: the record's fields as the
// defaults and the ExtOptions lines naming the same options, in order. The record's fields win; a
// field left empty takes the first such line. The extra streams of ExtOptions use the lines up one
// by one, so the n-th "newaudio" gets the n-th "acodec" line, and the default once they run out.
class TOutputDefaults {
public:
    TOutputDefaults(const TOutputOptions& record, const std::vector<TOptionLine>& extLines);

    // name: "acodec", "vcodec", "scodec", "apre", "vpre", "spre", "s" or "vf".
    const std::string& Default(const std::string& name) const;
    // The first line of that name not yet used (and now used), else the default.
    std::string Take(const std::string& name);

private:
    static std::size_t SlotOf(const std::string& name);

    std::array<std::string, 8> defaults_;
    std::vector<TOptionLine> lines_;
};

}  // namespace zarvex
