#pragma once

// The conversion's frame painter, behind the engine's OnCustomHook: every decoded frame of a task
// gets the effects and marks of the file-list row (or command-line file) the task converts.
//
//   TConversionPainter painter(tools);
//   painter.SetTask(task, PaintSettingsOf(record));      // for each task, before it starts
//   engine.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo& info) { painter.Paint(info); });
//
// The values are copied when the task is set, so the worker never reads a record that the main
// thread owns.

#include <memory>
#include <mutex>
#include <vector>

#include "editing/mark_tools.h"
#include "editing/paint_settings.h"
#include "engine/component/component_events.h"

namespace zarvex {

class TConversionPainter {
public:
    explicit TConversionPainter(TMarkTools tools) : tools_(tools) {}

    void SetTask(int task, TPaintSettings settings);
    void ClearTasks();

    // Paints info.Bitmap with the values of info.TaskIndex; a task without values leaves the
    // frame alone (Update false). Runs on the task's worker. A mark image that cannot be read
    // throws: the engine logs "Error occurs OnCustomHook: " with the reason and passes the frame on
    // unchanged, and the next frame tries again.
    void Paint(THookInfo& info) const;

private:
    TMarkTools tools_;
    mutable std::mutex lock_;
    // Shared, so a frame takes its task's values without copying them.
    std::vector<std::shared_ptr<const TPaintSettings>> tasks_;
};

}  // namespace zarvex
