// Time and size texts both ways: what the user types (trim times, frame sizes, rates, volumes)
// and what the program writes (time, size and JSON texts, names for a terminal).
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

#include "cli/cli_options.h"
#include "cli/json_line.h"
#include "cli/printable_text.h"
#include "core/time_text.h"
#include "engine/services/text_functions.h"
#include "fuzz_support.h"
#include "profiles/editor_checks.h"
#include "profiles/frame_geometry.h"
#include "profiles/setting_values.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    fuzz::TFuzzInput input(data, size);
    const std::int64_t number = input.Number(INT64_MIN, INT64_MAX);
    const TFrameSize source{input.Number(INT_MIN, INT_MAX), input.Number(INT_MIN, INT_MAX)};
    const std::string text = input.Rest();

    // Typed texts. Whatever the checks accept is in range, and an accepted size is even.
    if (const auto time = cli::ParseTimeText(text)) Check(*time >= 0);
    const TEditorValue frame = CheckFrameSize(text);
    if (frame.Value && !frame.Message.empty()) {
        const TTargetSize corrected = ParseTargetSize(*frame.Value, {640, 480});
        Check(corrected.Kind == TTargetSize::Typed && corrected.Size.Width % 2 == 0 &&
              corrected.Size.Height % 2 == 0 && corrected.Size.Width <= MaxFrameDimension);
    }
    (void)CheckVideoBitRate(text);
    (void)CheckSampleRate(text);
    (void)CheckAudioBitRate(text);
    (void)ParseTargetSize(text, source);
    (void)WholeValue(text);
    (void)NumericValue(text);
    if (const auto bits = KbitTextToBits(text)) Check(*bits > 0);
    try {
        (void)VolumeScale(text);
    } catch (const std::invalid_argument&) {
    }

    // Written texts, for any number.
    (void)TimeText(number);
    (void)TimeTextMs(number);
    (void)TimeTextSec(number);
    (void)SizeText(number);
    const std::string printable = cli::PrintableText(text);
    for (const char c : printable)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    // Any name gives a JSON line that parses.
    cli::TJson json = cli::TJson::object();
    json["source"] = text;
    Check(nlohmann::json::accept(cli::JsonLine(json)));
    return 0;
}
