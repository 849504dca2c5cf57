#pragma once

#include <string>

#include "profiles/job_builder.h"

namespace zarvex::cli {

// --print-job: {"Source":..., "OutputFile":..., "Input":{...}, "Output":{...}} on one line, the two
// option records by their field names (a time field without a value is null).
std::string JobJson(const std::string& source, const TJob& job);

}  // namespace zarvex::cli
