/*
 * Builds the one-line JSON that --print-job writes for a file, walking field tables so each
 * record's members appear under their table names without being written out one by one. RecordJson
 * and ValueJson handle the option records, turning a time without a value into null, whole reals
 * into integers, enums into their numbers and nested stream info into objects. EffectsJson handles
 * the effect record, nesting the mark font and writing colours as text. Member order follows the
 * tables, since TJson keeps the order in which members are added.
 */
#include "cli/job_json.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "cli/effect_options.h"
#include "cli/json_line.h"
#include "editing/effect_fields.h"
#include "engine/component/option_fields.h"

namespace zarvex::cli {
namespace {

// Declared ahead because ValueJson calls it for nested TStreamInfo fields before its definition.
template <class Record>
TJson RecordJson(const Record& record, std::span<const TRecordField<Record>> fields);

// A real number; whole ones are written without a fraction ("-1", not "-1.0").
TJson RealJson(double value) {
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53: every whole double below is exact
    // -1.0 becomes the integer -1 and 2.5 stays real; 1e300 and NaN stay doubles because they fail
    // the below-2^53 or finite test.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kExactWhole)
        return static_cast<std::int64_t>(value);
    return value;
}

template <class T>
TJson ValueJson(const T& value) {
    if constexpr (std::is_same_v<T, std::int64_t>) {
        // A time; INT64_MIN would lose digits in readers that keep numbers as doubles.
        return value == NoTimeValue ? TJson(nullptr) : TJson(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return RealJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else if constexpr (std::is_same_v<T, TStreamInfo>) {
        return RecordJson(value, StreamInfoFields());
    } else {
        return value;
    }
}

template <class Record>
TJson RecordJson(const Record& record, std::span<const TRecordField<Record>> fields) {
    TJson json = TJson::object();
    for (const TRecordField<Record>& field : fields)
        std::visit([&](auto member) { json[std::string(field.Name)] = ValueJson(record.*member); },
                   field.Member);
    return json;
}

template <class Record>
TJson EffectsJson(const Record& record, std::span<const TEffectField<Record>> fields) {
    TJson json = TJson::object();
    for (const TEffectField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(record.*member)>;
                // Every uint32_t field in an effect record is written as a colour, so 0xFF8000
                // appears as "#FF8000".
                if constexpr (std::is_same_v<T, TMarkFont>)
                    json[std::string(field.Name)] = EffectsJson(record.*member, MarkFontFields());
                else if constexpr (std::is_same_v<T, std::uint32_t>)
                    json[std::string(field.Name)] = ColourText(record.*member);
                else
                    json[std::string(field.Name)] = record.*member;
            },
            field.Member);
    }
    return json;
}

}  // namespace

// The top-level members come out in the order they are added here: Source, OutputFile, Input,
// Output, Record.
std::string JobJson(const std::string& source, const TJob& job, const TlvFilesRecord& row) {
    TJson json = TJson::object();
    json["Source"] = source;
    json["OutputFile"] = job.OutputFile;
    json["Input"] = RecordJson(job.Input, InputOptionFields());
    json["Output"] = RecordJson(job.Output, OutputOptionFields());
    json["Record"] = EffectsJson(row, EffectFields());
    return JsonLine(json);
}

}  // namespace zarvex::cli
