#pragma once

#include <memory>
#include <vector>

#include "engine/component/ffmpeg_task.h"

namespace zarvex {

// The component's tasks in order; a task's position is its TaskIndex. Changed only on the main
// thread and only while no run is going on, so workers may read it.
class TFFmpegList {
public:
    int Add(std::unique_ptr<TFFmpeg> task);
    int Count() const { return static_cast<int>(tasks_.size()); }
    // Raises std::out_of_range "List index out of bounds (%d)".
    TFFmpeg& Get(int index) const;
    // -1 when not listed.
    int IndexOf(const TFFmpeg& task) const;
    // Frees the task (which stops and waits for its run first).
    void Delete(int index);
    // Frees every task, in list order.
    void Clear();

    // Broadcasts to the tasks that are running.
    void Pause();
    void Resume();
    void RequestStop();

private:
    std::vector<std::unique_ptr<TFFmpeg>> tasks_;
};

}  // namespace zarvex
