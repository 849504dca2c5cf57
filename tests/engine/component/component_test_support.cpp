/*
 * Builds the shared clips the component tests convert, records a component's termination events,
 * and reads converted files back for checking. Media() makes its clips once, on first use, and
 * keeps them in a folder that lasts as long as the program. TTerminateLog installs an OnTerminate
 * handler when it is built and removes it when it is destroyed. The handler appends each event
 * under a mutex and wakes waiters, and the readers take the same lock and return copies.
 * DecodePictures and StreamCodecs open an output file on their own, apart from the component.
 * PixelAt, Near and BarBgr then compare the decoded pixels with the clip's known bar colours.
 */
#include "component_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_loader.h"
#include "engine/services/frame_image_converter.h"
#include "media_reading.h"

namespace zarvex::test {

namespace {

using namespace std::chrono_literals;

// Long enough for any healthy run; reached only when something hangs.
constexpr auto kGuardTime = 60s;

}  // namespace

TComponentMedia::TComponentMedia() {
    // The engine libraries are loaded before any clip is made.
    testmedia::LoadEngineLibraries();
    Bars = testmedia::MakeBarsAndTone(Folder.Path("bars.mp4"));
    testmedia::TMediaDescription shortBars = testmedia::VideoOnlyDescription();
    // The video-only description keeps everything but its length, which drops to one second.
    shortBars.Seconds = 1.0;
    ShortBars = testmedia::MakeMedia(shortBars, Folder.Path("short.mkv"));
}

const TComponentMedia& Media() {
    // A function-local static is built on the first call, thread-safely, and kept until the
    // program exits, so every test shares the same files.
    static const TComponentMedia media;
    return media;
}

TTerminateLog::~TTerminateLog() {
    // The handler captures this, so it must be removed before the log goes; otherwise a later
    // termination would write into a freed object.
    engine_.SetOnTerminate(nullptr);
}

TTerminateLog::TTerminateLog(TCustomVIrozaVOR& engine) : engine_(engine) {
    // Runs on whatever thread the component terminates on; the thread id is stored next to each
    // event so tests can check which one it was.
    engine.SetOnTerminate([this](TCustomVIrozaVOR&, const TTerminateInfo& info) {
        {
            std::lock_guard guard(lock_);
            events_.push_back(info);
            threads_.push_back(std::this_thread::get_id());
        }
        // The notify comes after the inner scope has released the lock, so a woken waiter does not
        // block on it at once.
        changed_.notify_all();
    });
}

std::vector<TTerminateInfo> TTerminateLog::Events() const {
    std::lock_guard guard(lock_);
    return events_;
}

void TTerminateLog::Clear() {
    std::lock_guard guard(lock_);
    events_.clear();
    threads_.clear();
}

std::vector<int> TTerminateLog::Order() const {
    std::vector<int> order;
    // Goes through Events(), so it works on a copy and holds no lock while building the result.
    for (const TTerminateInfo& info : Events())
        order.push_back(info.TaskIndex);
    return order;
}

bool TTerminateLog::FinalSeen() const {
    std::lock_guard guard(lock_);
    for (const TTerminateInfo& info : events_)
        if (info.TaskIndex == -1) return true;
    return false;
}

std::vector<std::thread::id> TTerminateLog::Threads() const {
    std::lock_guard guard(lock_);
    return threads_;
}

bool TTerminateLog::WaitForFinal(TTestMainThread* main) const {
    // With a test main thread the wait pumps it instead of blocking, so work delivered through
    // that thread can still run; FinalSeen takes the lock on each check.
    if (main) return main->PumpUntil([this] { return FinalSeen(); });
    std::unique_lock lock(lock_);
    // The check is written out rather than calling FinalSeen, which would lock lock_ again while
    // it is held. The predicate is tested before sleeping, so an event that came earlier is not
    // missed. The wait returns false only if kGuardTime passes without a final event.
    return changed_.wait_for(lock, kGuardTime, [this] {
        for (const TTerminateInfo& info : events_)
            if (info.TaskIndex == -1) return true;
        return false;
    });
}

TOutputOptions Mpeg4Output() {
    TOutputOptions options;
    // Defaults are restored first, so only the two codecs differ from a fresh record.
    InitOutputOptions(options);
    options.VideoCodec = "mpeg4";
    options.AudioCodec = "mp2";
    return options;
}

std::vector<std::string> StreamCodecs(const std::string& path) {
    const AVFormatInputPtr input = testmedia::OpenForReading(path);
    std::vector<std::string> codecs;
    // nb_streams is unsigned in FFmpeg, hence the unsigned counter.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        codecs.push_back(avcodec_get_name(input->streams[i]->codecpar->codec_id));
    return codecs;
}

std::vector<TBgrImage> DecodePictures(const std::string& path) {
    const AVFormatInputPtr input = testmedia::OpenForReading(path);
    AVFormatContext* raw = input.get();
    const AVCodec* codec = nullptr;
    // Picks the best video stream and its decoder together; a file without video yields an empty
    // result rather than an error.
    const int stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0) return {};
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), raw->streams[stream]->codecpar);
    // Failing to open the decoder throws, so a file whose video cannot be decoded is not mistaken
    // for one with no video.
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) throw std::runtime_error("cannot decode " + path);

    std::vector<TBgrImage> pictures;
    TFrameImageConverter converter;
    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    // Takes every frame the decoder has ready, stopping when it asks for more input or reports the
    // end.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            pictures.emplace_back();
            converter.ToImage(*frame, pictures.back());
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(raw, packet.get()) >= 0) {
        // Packets of other streams are skipped, and a packet the decoder refuses is dropped
        // without draining.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
        av_packet_unref(packet.get());
    }
    // A null packet flushes the decoder, so pictures it still holds at the end are drained too.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return pictures;
}

TBgr PixelAt(const TBgrImage& image, int x, int y) {
    // Reads three bytes per pixel in B, G, R order from the row Row(y) returns; x and y are not
    // range checked.
    const std::uint8_t* pixel = image.Row(y) + x * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

bool Near(const TBgr& actual, const TBgr& expected) {
    // Allows 40 per channel for lossy coding: an expected 220 decoded as 190 passes (difference
    // 30), but decoded as 175 it fails (difference 45).
    constexpr int kTolerance = 40;
    return std::abs(actual.B - expected.B) <= kTolerance && std::abs(actual.G - expected.G) <= kTolerance &&
           std::abs(actual.R - expected.R) <= kTolerance;
}

TBgr BarBgr(int bar, int second) {
    const testmedia::TRgb rgb = testmedia::BarColour(bar, second);
    // Reorders the RGB record's fields into BGR.
    return {rgb.B, rgb.G, rgb.R};
}

}  // namespace zarvex::test
