#pragma once

#include <memory>
#include <string>

#include "engine/options/generic_options.h"
#include "engine/options/legacy_vocabulary.h"
#include "engine/options/option_host.h"
#include "engine/options/option_state.h"
#include "engine/options/video_hooks.h"

namespace zarvex {

// The options of one task: the option state, the generic option contexts and the video hooks.
// Tasks are independent; the only process-wide setting reachable from here is the log level.
class TTaskOptions {
public:
    // host: the task (inputs, outputs, new streams); nullptr acts as a task with no files yet.
    explicit TTaskOptions(IOptionHost* host = nullptr);
    ~TTaskOptions();
    TTaskOptions(const TTaskOptions&) = delete;
    TTaskOptions& operator=(const TTaskOptions&) = delete;

    // Everything back to the defaults (new generic contexts, hooks released).
    void Reset();

    void SetHost(IOptionHost* host);
    IOptionHost& Host() const;

    // The single entry point for named options, applied in the order given. The name is compared
    // exactly (callers lower-case it). Refusals raise FFmpegException with the option's text; a name
    // that is no option of the table goes to SetGeneric and is ignored if that fails too.
    void Apply(const std::string& name, const std::string& value);

    // The generic option setter: library options by name, on the codec templates, the container
    // and scaler templates, or kept as private options of the named encoders and muxer. Lines of the
    // old libx264 vocabulary are translated first; failed receives the pair that failed.
    bool SetGeneric(const std::string& name, const std::string& value, TOptionPair* failed = nullptr);

    // kind: "apre", "vpre", "spre" or "fpre".
    void ApplyPreset(const std::string& kind, const std::string& name);

    // target: "vcd", "svcd", "dvd", "dv", "dv50"; norm: "pal", "ntsc", "film", else automatic.
    void ApplyTarget(const std::string& target, const std::string& norm, const std::string& defaultNorm);

    TOptionState& State() { return state_; }
    const TOptionState& State() const { return state_; }
    TGenericOptions& Generic() { return *generic_; }
    const TGenericOptions& Generic() const { return *generic_; }
    THookChain& Hooks() { return hooks_; }

    // What the next input, output file or stream uses up (see option_state.h).
    TInputSettings TakeInputSettings() { return zarvex::TakeInputSettings(state_); }
    TOutputSettings TakeOutputSettings() { return zarvex::TakeOutputSettings(state_); }
    TStreamSettings TakeStreamSettings(AVMediaType type) { return zarvex::TakeStreamSettings(state_, type); }

    // New contexts. An encoder context (from avcodec_alloc_context3(encoder), codec_type set)
    // receives the codec options set by name for its type (masks 17, 9, 33) and the private
    // options kept for its media type. Decoders and inputs: Generic().CopyCodecOptions /
    // CopyFormatOptions with the masks of generic_options.h.
    void PrepareEncoder(AVCodecContext* encoder) const;
    // An output context from avformat_alloc_output_context2: the container options (mask 1) and,
    // where its muxer has them, "preload" from the mux preload, "loop" from the output loop count
    // and the private options kept for muxers.
    void PrepareOutput(AVFormatContext* output) const;
    // Options for avformat_open_input of a demuxer: "loop" when the input is to be looped and the
    // demuxer has that option.
    AVDictionaryPtr InputFormatOptions(const AVInputFormat* format) const;

private:
    TPrivateOwnerNames PrivateOwners() const;

    IOptionHost* host_;
    TOptionState state_;
    std::unique_ptr<TGenericOptions> generic_;
    THookChain hooks_;
};

}  // namespace zarvex
