/*
 * Collects one output's codec, preset, frame size and filter choices. The constructor fills one
 * default for each name in kNames from the record's text field. It lets the first non-empty
 * ExtOptions line fill a default left empty, and queues every such line for Take. Default reads a
 * slot; Take uses up the queued lines in order and then falls back to the default.
 */
#include "engine/component/output_defaults.h"

#include <algorithm>
#include <stdexcept>

#include "engine/component/option_fields.h"

namespace zarvex {

namespace {

// The order of TOutputDefaults::defaults_.
const std::array<const char*, 8> kNames = {"acodec", "vcodec", "scodec", "apre", "vpre", "spre", "s", "vf"};

bool Listed(const std::string& name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace

TOutputDefaults::TOutputDefaults(const TOutputOptions& record, const std::vector<TOptionLine>& extLines) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        defaults_[i] = *OutputTextFor(record, kNames[i]);
    for (const auto& [lineName, value] : extLines) {
        // A "vfilters" line counts as "vf", and lines with an empty value are dropped entirely.
        const std::string name = lineName == "vfilters" ? "vf" : lineName;
        if (!Listed(name) || value.empty()) continue;
        std::string& slot = defaults_[SlotOf(name)];
        if (slot.empty()) slot = value;
        lines_.emplace_back(name, value);
    }
}

const std::string& TOutputDefaults::Default(const std::string& name) const {
    return defaults_[SlotOf(name)];
}

std::string TOutputDefaults::Take(const std::string& name) {
    const auto line = std::find_if(lines_.begin(), lines_.end(),
                                   [&](const TOptionLine& entry) { return entry.first == name; });
    if (line == lines_.end()) return Default(name);
    std::string value = line->second;
    lines_.erase(line);
    return value;
}

std::size_t TOutputDefaults::SlotOf(const std::string& name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) throw std::logic_error("not an output default: " + name);
    return static_cast<std::size_t>(found - kNames.begin());
}

}  // namespace zarvex
