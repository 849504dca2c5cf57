// The engine's option lines (ExtOptions) through the option table, and its value parsers.
#include <cstdint>
#include <exception>
#include <set>
#include <string>

#include "engine/component/option_records.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Options that reach outside the process (preset and statistics files, loadable video hooks) or
// change it as a whole (the log level); the fuzzer keeps to the parsing.
bool Outside(const std::string& name) {
    static const std::set<std::string> names = {"apre",   "vpre",        "spre",        "fpre",    "vhook",
                                                "vstats", "vstats_file", "passlogfile", "loglevel"};
    return names.count(name) > 0;
}

template <class F>
void Refusable(F&& parse) {
    try {
        parse();
    } catch (const std::exception&) {
        // Refusals are exceptions with a text, as the engine reports them.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    // The libraries' own complaints about values are expected by the thousand; printing them only slows.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TTaskOptions options;
    for (const TOptionLine& line : ParseExtOptions(text)) {
        if (Outside(line.first)) continue;
        Refusable([&] { options.Apply(line.first, line.second); });
    }
    Refusable([&] { ParseInteger(text); });
    Refusable([&] { ParseInteger64(text); });
    Refusable([&] { ParseFloat(text); });
    std::size_t used = 0;
    LeadingFloat(text, used);
    if (used > text.size()) __builtin_trap();
    Refusable([&] { ParseTimeValue("duration", "t", text); });
    Refusable([&] { ParseTimeValue("date", "timestamp", text); });
    return 0;
}
