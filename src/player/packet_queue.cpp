/*
 * Holds one stream's packets in a mutex-guarded deque with a running byte total. Every Put variant
 * appends through Append, which wakes one waiting Get. Get hands out the oldest entry and sleeps
 * when block is set. Once the queue is aborted, Get returns -1 even while entries remain.
 */
#include "player/packet_queue.h"

#include <utility>

namespace zarvex {

namespace {

// A flush marker counts only the 72-byte overhead, while a 1000-byte packet counts 1072.
std::int64_t SizeOf(const TQueuedPacket& entry) {
    return (entry.Packet ? entry.Packet->size : 0) + TPacketQueue::kEntryOverhead;
}

}  // namespace

bool TPacketQueue::Put(AVPacketPtr packet) {
    if (!packet || av_packet_make_refcounted(packet.get()) < 0) return false;
    Append({std::move(packet)});
    return true;
}

void TPacketQueue::PutFlush() {
    Append({});
}

bool TPacketQueue::PutEnd() {
    AVPacketPtr empty(av_packet_alloc());
    if (!empty) return false;
    Append({std::move(empty)});
    return true;
}

void TPacketQueue::Append(TQueuedPacket entry) {
    {
        std::lock_guard guard(lock_);
        size_ += SizeOf(entry);
        entries_.push_back(std::move(entry));
    }
    changed_.notify_one();
}

int TPacketQueue::Get(TQueuedPacket& entry, bool block) {
    std::unique_lock lock(lock_);
    for (;;) {
        if (aborted_) return -1;
        if (!entries_.empty()) {
            entry = std::move(entries_.front());
            entries_.pop_front();
            size_ -= SizeOf(entry);
            return 1;
        }
        if (!block) return 0;
        // The loop rechecks abort and the entries after each wake, so a spurious wake-up just
        // waits again.
        changed_.wait(lock);
    }
}

void TPacketQueue::Flush() {
    // The dropped entries are freed when dropped leaves scope, which is after the lock is
    // released.
    std::deque<TQueuedPacket> dropped;
    {
        std::lock_guard guard(lock_);
        dropped.swap(entries_);
        size_ = 0;
    }
}

void TPacketQueue::Abort() {
    {
        std::lock_guard guard(lock_);
        aborted_ = true;
    }
    changed_.notify_all();
}

bool TPacketQueue::Aborted() const {
    std::lock_guard guard(lock_);
    return aborted_;
}

int TPacketQueue::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

std::int64_t TPacketQueue::Size() const {
    std::lock_guard guard(lock_);
    return size_;
}

}  // namespace zarvex
