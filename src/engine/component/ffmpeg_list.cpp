/*
 * Owns the component's tasks through unique_ptr in a vector, where a task's position is its index.
 * Get checks bounds and throws; Delete and Clear free each task before removing it from the
 * vector. Pause, Resume and RequestStop reach only the tasks whose Running is true at that moment.
 */
#include "engine/component/ffmpeg_list.h"

#include <stdexcept>
#include <string>

namespace zarvex {

int TFFmpegList::Add(std::unique_ptr<TFFmpeg> task) {
    tasks_.push_back(std::move(task));
    return Count() - 1;
}

TFFmpeg& TFFmpegList::Get(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *tasks_[static_cast<std::size_t>(index)];
}

int TFFmpegList::IndexOf(const TFFmpeg& task) const {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].get() == &task) return static_cast<int>(i);
    return -1;
}

void TFFmpegList::Delete(int index) {
    Get(index);
    tasks_[static_cast<std::size_t>(index)].reset();
    tasks_.erase(tasks_.begin() + index);
}

void TFFmpegList::Clear() {
    for (auto& task : tasks_)
        task.reset();
    tasks_.clear();
}

void TFFmpegList::Pause() {
    for (auto& task : tasks_)
        if (task->Running()) task->Pause();
}

void TFFmpegList::Resume() {
    for (auto& task : tasks_)
        if (task->Running()) task->Resume();
}

void TFFmpegList::RequestStop() {
    for (auto& task : tasks_)
        if (task->Running()) task->RequestStop();
}

}  // namespace zarvex
