/*
 * Checks TPacketQueue, the packet queue used by the player. Entries come out in the order they
 * were put, with flush and end markers taking their place among the packets. Size counts each
 * packet's bytes plus kEntryOverhead per entry. Get returns 1 for an entry, 0 when a non-blocking
 * call finds nothing, and -1 once the queue is aborted. Abort wakes a blocked reader and keeps
 * refusing later Gets, and a blocking Get returns when a packet arrives.
 */
#include "player/packet_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace zarvex {
namespace {

AVPacketPtr Packet(int size, std::int64_t pts) {
    AVPacketPtr packet(av_packet_alloc());
    // av_new_packet gives the packet size payload bytes; a failure is turned into std::bad_alloc.
    if (av_new_packet(packet.get(), size) < 0) throw std::bad_alloc();
    packet->pts = pts;
    return packet;
}

TEST(PacketQueueTest, EntriesComeOutInOrderAndCountTheirSize) {
    TPacketQueue queue;
    ASSERT_TRUE(queue.Put(Packet(1000, 1)));
    queue.PutFlush();
    ASSERT_TRUE(queue.PutEnd());
    ASSERT_TRUE(queue.Put(Packet(10, 2)));
    EXPECT_EQ(queue.Count(), 4);
    // The flush and end markers carry no bytes, so Size is 1010 plus four overheads.
    EXPECT_EQ(queue.Size(), 1000 + 0 + 0 + 10 + 4 * TPacketQueue::kEntryOverhead);

    TQueuedPacket entry;
    ASSERT_EQ(queue.Get(entry, false), 1);
    EXPECT_EQ(entry.Packet->pts, 1);
    EXPECT_EQ(queue.Size(), 10 + 3 * TPacketQueue::kEntryOverhead);
    ASSERT_EQ(queue.Get(entry, false), 1);
    EXPECT_TRUE(entry.IsFlush());
    ASSERT_EQ(queue.Get(entry, false), 1);
    EXPECT_FALSE(entry.IsFlush());
    EXPECT_EQ(entry.Packet->size, 0);  // the end marker
    ASSERT_EQ(queue.Get(entry, false), 1);
    EXPECT_EQ(entry.Packet->pts, 2);
    EXPECT_EQ(queue.Get(entry, false), 0);
    EXPECT_EQ(queue.Size(), 0);
}

TEST(PacketQueueTest, FlushEmptiesAndAbortEndsEveryGet) {
    TPacketQueue queue;
    queue.Put(Packet(500, 1));
    queue.Put(Packet(500, 2));
    // Flush drops the queued entries, unlike PutFlush, which queues a marker.
    queue.Flush();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Size(), 0);

    int blocked = 0;
    std::thread reader([&] {
        TQueuedPacket entry;
        blocked = queue.Get(entry, true);
    });
    // Abort may come before or after the reader enters Get; either way Get must return -1.
    queue.Abort();
    reader.join();
    EXPECT_EQ(blocked, -1);
    queue.Put(Packet(10, 3));
    TQueuedPacket entry;
    // A packet put after Abort is not handed out: the queue stays aborted.
    EXPECT_EQ(queue.Get(entry, false), -1);
    EXPECT_TRUE(queue.Aborted());
}

TEST(PacketQueueTest, ABlockedGetWakesForTheNextPacket) {
    TPacketQueue queue;
    std::int64_t pts = -1;
    std::thread reader([&] {
        TQueuedPacket entry;
        if (queue.Get(entry, true) == 1) pts = entry.Packet->pts;
    });
    // If Put comes first, the reader's Get returns at once; otherwise it wakes for the packet, so
    // either order gives 42.
    queue.Put(Packet(10, 42));
    reader.join();
    EXPECT_EQ(pts, 42);
}

}  // namespace
}  // namespace zarvex
