#pragma once

// Building the streams of an output file. A stream slot is prepared completely (encoder chosen,
// parameters set) before its library stream is added, so a refused stream leaves the file as it was.

#include <cstdint>
#include <string>

#include "engine/options/task_options.h"
#include "engine/transcode/transcode_files.h"

namespace zarvex {

// The slot of a new stream of each kind on the file, from the option state and what the
// option state gave up for it. Failures raise FFmpegException; sender receives the log lines.
TOutputStream PrepareVideoStream(const TTaskOptions& options, const TOutputFile& file, TStreamSettings taken,
                                 const void* sender);
TOutputStream PrepareAudioStream(const TTaskOptions& options, const TOutputFile& file, TStreamSettings taken,
                                 const void* sender);
TOutputStream PrepareSubtitleStream(const TTaskOptions& options, const TOutputFile& file,
                                    TStreamSettings taken, const void* sender);

// Adds the library stream for a prepared slot at the end of the file, with the id the file's
// stream id map gives its index and the language tag (none when empty).
void AttachStream(TOutputFile& file, TOutputStream slot, const std::string& language);

// Helpers of the three kinds.

// Starts the slot of a new stream of the kind from what the option state gave up: copy flag and
// bitstream filters, then the encoder context — generic for a copied stream, otherwise for the
// encoder named for the kind or, without a name and with formatDefault, the one the format
// chooses, with the options set by name copied in. Returns that encoder (nullptr for a copy or
// when there is none).
const AVCodec* StartSlot(TOutputStream& slot, const TTaskOptions& options, const AVFormatContext* output,
                         TStreamSettings& taken, AVMediaType type, std::uint32_t tag, bool formatDefault,
                         const void* sender);

// A context with the encoder's defaults (nullptr: generic ones), the media type, codec id, the
// thread count and the codec tag (0: the muxer's choice).
AVCodecContextPtr NewEncoderContext(const AVCodec* encoder, AVMediaType type, AVCodecID id, int threads,
                                    std::uint32_t tag);

// The encoder the format and file name choose for the kind; also the codec id to record.
AVCodecID DefaultCodecId(const AVFormatContext* output, AVMediaType type);

// Global headers when the format wants them; for video the "vglobal" setting decides when not 0
// (bit 0 global headers, bit 1 local headers too). Set after the copied options, which may hold
// "flags".
void SetHeaderFlags(AVCodecContext* encoder, const AVOutputFormat* format, int videoGlobalHeader);

// The strictness set by name for the kind ("strict"), as the codec lookups use it.
int Strictness(const TTaskOptions& options, AVMediaType type);

}  // namespace zarvex
