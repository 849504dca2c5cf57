#pragma once

#include <string>

#include "profiles/job_builder.h"

namespace zarvex::cli {

// --print-job: {"Source":..., "OutputFile":..., "Input":{...}, "Output":{...}, "Record":{...}} on
// one line: the two option records by their field names (a time field without a value is null),
// and the effect and mark fields of the file's record (MarkFont as an object, its colour as
// "#RRGGBB").
std::string JobJson(const std::string& source, const TJob& job, const TlvFilesRecord& row);

}  // namespace zarvex::cli
