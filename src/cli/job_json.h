#pragma once

#include <string>

#include "profiles/job_builder.h"

namespace zarvex::cli {

// The two option records by their field names; a time field without a value is null.
std::string InputOptionsJson(const TInputOptions& input);
std::string OutputOptionsJson(const TOutputOptions& output);

// --print-job: {"Source":..., "OutputFile":..., "Input":{...}, "Output":{...}} on one line.
std::string JobJson(const std::string& source, const TJob& job);

}  // namespace zarvex::cli
