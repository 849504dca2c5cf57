#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/services/ff_ptr.h"

namespace zarvex {

// An entry of a packet queue: a packet, or the flush marker (no packet) that makes the decoder drop
// what it holds; a seek puts one in front of the new packets. An end marker is a real packet
// without data: it makes a video decoder give up its delayed pictures.
struct TQueuedPacket {
    AVPacketPtr Packet;
    bool IsFlush() const { return !Packet; }
};

// The packets of one stream between the demux thread and its decoder. Each entry counts its data
// size plus a fixed 72 bytes towards Size(), which the demux thread's back-pressure reads.
class TPacketQueue {
public:
    static constexpr int kEntryOverhead = 72;

    // Takes the packet over (its data made reference-counted first); false when that fails.
    bool Put(AVPacketPtr packet);
    void PutFlush();
    // The end marker; false when no packet can be made.
    bool PutEnd();

    // 1 with an entry, 0 when none is waiting and block is false, -1 once aborted.
    int Get(TQueuedPacket& entry, bool block);

    // Drops every waiting entry.
    void Flush();
    // Wakes every waiting Get, which then returns -1, as do all later ones.
    void Abort();
    bool Aborted() const;

    int Count() const;
    std::int64_t Size() const;

private:
    void Append(TQueuedPacket entry);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TQueuedPacket> entries_;
    std::int64_t size_ = 0;
    bool aborted_ = false;
};

}  // namespace zarvex
