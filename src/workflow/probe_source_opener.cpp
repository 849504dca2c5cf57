/*
 * Opens a source with a media probe. It reports failure with the probe's error, or success with a
 * duration that is never below zero.
 */
#include "workflow/probe_source_opener.h"

#include <algorithm>

#include "probe/av_probe.h"

namespace zarvex {

TOpenedSource TProbeSourceOpener::Open(const std::string& sourceFile) {
    TAVProbe probe;
    if (!probe.LoadFile(sourceFile)) return {false, 0, probe.LastError()};
    TFileStreamInfo info;
    probe.GetFileStreamInfo(info);
    return {true, std::max<std::int64_t>(info.Duration, 0), {}};
}

}  // namespace zarvex
