#pragma once

// How the option records reach a task's option state: AddTask's input record, and SetOutputFile's
// output record before and after the output file is created.

#include "engine/component/option_records.h"
#include "engine/component/output_defaults.h"
#include "engine/transcode/custom_ffmpeg.h"

namespace zarvex {

// ExtOptions without the lines that only make sense for outputs, then the forced format, the start
// time and the program. Before the input is opened.
void ApplyInputOptions(TCustomFFmpeg& task, const TInputOptions& record);

// Before the output is created: the target, the codecs and presets, ExtOptions without the stream
// choices, the record's fields (so a field always applied beats the same ExtOptions line), then the
// frame size and filters. Returns the choices the extra streams use up.
TOutputDefaults ApplyOutputOptions(TCustomFFmpeg& task, const TOutputOptions& record);

// After the output is created: the streams ExtOptions adds ("newaudio", "newvideo", "newsubtitle"),
// each preceded by the next of its kind's codec and preset lines.
void AddExtraStreams(TCustomFFmpeg& task, const TOutputOptions& record, TOutputDefaults& defaults);

}  // namespace zarvex
