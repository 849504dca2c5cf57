#pragma once

#include <string>

namespace zarvex {

class TTaskOptions;

// Applies a named option of the option table; false when the name is not in the table.
bool ApplyTableOption(TTaskOptions& options, const std::string& name, const std::string& value);

}  // namespace zarvex
