/*
 * Declares the function type that option table entries of kind Custom point to, and the handlers
 * themselves, grouped by the source file that defines them. Each handler receives the task's
 * options, the option name as typed and its raw value. According to the table, one handler can
 * serve several names, and the name it receives is what tells them apart.
 */
#pragma once

#include <string>

namespace zarvex {

// A forward declaration is enough here because the handlers only take TTaskOptions by reference.
class TTaskOptions;

// Handlers of the option table entries that need more than storing a value. Each raises
// FFmpegException with the option's refusal text.
using TOptionHandler = void (*)(TTaskOptions& options, const std::string& name, const std::string& value);

// general_handlers.cpp
void SetLogLevel(TTaskOptions& options, const std::string& name, const std::string& value);
void SetFormat(TTaskOptions& options, const std::string& name, const std::string& value);
void AddStreamMap(TTaskOptions& options, const std::string& name, const std::string& value);
void AddMetaDataMap(TTaskOptions& options, const std::string& name, const std::string& value);
void SetRecordingTime(TTaskOptions& options, const std::string& name, const std::string& value);
void SetTsScale(TTaskOptions& options, const std::string& name, const std::string& value);
void SetTimestamp(TTaskOptions& options, const std::string& name, const std::string& value);
void AddMetadata(TTaskOptions& options, const std::string& name, const std::string& value);
void SetTarget(TTaskOptions& options, const std::string& name, const std::string& value);
void SetVStats(TTaskOptions& options, const std::string& name, const std::string& value);
void AddVideoHook(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves "apre", "vpre", "spre" and "fpre".
void ApplyPresetOption(TTaskOptions& options, const std::string& name, const std::string& value);

// video_handlers.cpp
void SetBitRate(TTaskOptions& options, const std::string& name, const std::string& value);
void SetFrameRate(TTaskOptions& options, const std::string& name, const std::string& value);
void SetFrameSize(TTaskOptions& options, const std::string& name, const std::string& value);
void SetAspect(TTaskOptions& options, const std::string& name, const std::string& value);
void SetPixelFormat(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves "croptop", "cropbottom", "cropleft" and "cropright".
void SetCrop(TTaskOptions& options, const std::string& name, const std::string& value);
void SetQScale(TTaskOptions& options, const std::string& name, const std::string& value);
void SetPass(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves both "intra_matrix" and "inter_matrix".
void SetMatrix(TTaskOptions& options, const std::string& name, const std::string& value);

// stream_handlers.cpp: settings of every stream kind
void SetCodecName(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves "vtag", "atag" and "stag".
void SetCodecTag(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves "newvideo", "newaudio" and "newsubtitle".
void NewStream(TTaskOptions& options, const std::string& name, const std::string& value);
void SetStreamId(TTaskOptions& options, const std::string& name, const std::string& value);
void SetSampleFormat(TTaskOptions& options, const std::string& name, const std::string& value);
// Serves "absf", "vbsf" and "sbsf".
void AddBitstreamFilter(TTaskOptions& options, const std::string& name, const std::string& value);

}  // namespace zarvex
