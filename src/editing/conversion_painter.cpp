/*
 * Keeps one shared, unchangeable settings object per task index behind a mutex. SetTask and
 * ClearTasks replace entries in the table, while Paint copies its task's pointer under the lock
 * and paints outside it, so replacing a task never changes the values of a frame already being
 * painted.
 */
#include "editing/conversion_painter.h"

#include "editing/paint_sequence.h"

namespace zarvex {

void TConversionPainter::SetTask(int task, TPaintSettings settings) {
    if (task < 0) return;
    const std::lock_guard guard(lock_);
    // Growing the table leaves any skipped indices null, and Paint treats those tasks as having no
    // values.
    if (tasks_.size() <= static_cast<std::size_t>(task)) tasks_.resize(task + 1);
    tasks_[task] = std::make_shared<const TPaintSettings>(std::move(settings));
}

void TConversionPainter::ClearTasks() {
    const std::lock_guard guard(lock_);
    tasks_.clear();
}

void TConversionPainter::Paint(THookInfo& info) const {
    std::shared_ptr<const TPaintSettings> settings;
    {
        const std::lock_guard guard(lock_);
        if (info.TaskIndex >= 0 && static_cast<std::size_t>(info.TaskIndex) < tasks_.size())
            settings = tasks_[info.TaskIndex];
    }
    if (!settings || !info.Bitmap) {
        info.Update = false;
        return;
    }
    TBgrImage image;  // the mark image, read anew for every frame
    PaintFrame(ViewOf(*info.Bitmap), *settings, image, tools_);
}

}  // namespace zarvex
