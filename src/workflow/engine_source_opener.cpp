/*
 * Reads a source's length by adding the source as an engine task, reading the file's duration from
 * the task's first input probe, and then removing the task. An unknown, negative duration becomes
 * 0.
 */
#include "workflow/engine_source_opener.h"

#include <algorithm>

#include "engine/component/viroza_vor.h"

namespace zarvex {

TOpenedSource TEngineSourceOpener::Open(const std::string& sourceFile) {
    const int task = engine_.AddTask(sourceFile);
    if (task < 0) return {false, 0, engine_.LastError()};
    TOpenedSource opened{true, 0, {}};
    if (TAVProbe* probe = engine_.InputProbe(task, 0)) {
        TFileStreamInfo info;
        probe->GetFileStreamInfo(info);
        opened.Duration = std::max<std::int64_t>(info.Duration, 0);
    }
    engine_.RemoveTask(task);
    return opened;
}

}  // namespace zarvex
