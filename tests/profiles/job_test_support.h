#pragma once

#include <string>

#include "engine/component/option_records.h"
#include "media_reading.h"
#include "profiles/profile_choices.h"

namespace zarvex {

// Every field of the records compared, so that a field a job should leave alone is checked too.
void ExpectSameInput(const TInputOptions& actual, const TInputOptions& expected);
void ExpectSameOutput(const TOutputOptions& actual, const TOutputOptions& expected);

// The records as InitInputOptions and InitOutputOptions leave them.
TInputOptions FreshInput();
TOutputOptions FreshOutput();

using testmedia::LoadEngineLibraries;

}  // namespace zarvex
