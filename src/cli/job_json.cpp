#include "cli/job_json.h"

#include <type_traits>
#include <variant>

#include "cli/json_text.h"
#include "engine/component/option_fields.h"

namespace zarvex::cli {
namespace {

template <class Record>
std::string RecordJson(const Record& record, std::span<const TRecordField<Record>> fields);

template <class T>
void AddValue(TJsonObject& json, std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, std::int64_t>) {
        // A time; INT64_MIN would lose digits in readers that keep numbers as doubles.
        if (value == NoTimeValue)
            json.AddNull(name);
        else
            json.Add(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        json.Add(name, static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        json.Add(name, static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, TStreamInfo>) {
        json.AddRaw(name, RecordJson(value, StreamInfoFields()));
    } else {
        json.Add(name, value);
    }
}

template <class Record>
std::string RecordJson(const Record& record, std::span<const TRecordField<Record>> fields) {
    TJsonObject json;
    for (const TRecordField<Record>& field : fields)
        std::visit([&](auto member) { AddValue(json, field.Name, record.*member); }, field.Member);
    return json.Text();
}

}  // namespace

std::string InputOptionsJson(const TInputOptions& input) {
    return RecordJson(input, InputOptionFields());
}

std::string OutputOptionsJson(const TOutputOptions& output) {
    return RecordJson(output, OutputOptionFields());
}

std::string JobJson(const std::string& source, const TJob& job) {
    return TJsonObject()
        .Add("Source", source)
        .Add("OutputFile", job.OutputFile)
        .AddRaw("Input", InputOptionsJson(job.Input))
        .AddRaw("Output", OutputOptionsJson(job.Output))
        .Text();
}

}  // namespace zarvex::cli
