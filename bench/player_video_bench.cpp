// Plays generated HD clips through the player with an off-screen surface (run it with
// SDL_AUDIODRIVER=dummy: the dummy driver takes sound at the real rate) and prints, per clip and
// display size: the process's CPU seconds per second of media from Open to the end, the pictures
// shown, dropped and skipped, and the largest distance between a shown picture's time stamp and
// the sound clock; then the latency from Seek to the first picture shown from the new place
// (median and worst of 20 seeks while playing, each landing on a key frame 2 s apart).
//
//   zarvex_player_video_bench FOLDER [SECONDS]     (the clips are written into FOLDER)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/ro_vivera.h"
#include "player/surface_picture.h"
#include "player/video_surface.h"
#include "test_media.h"

namespace {

using zarvex::TSurfacePicture;
using zarvex::TSurfaceRect;
using zarvex::TSurfaceSize;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Bars with grain, H.264 (2 s between key frames, two B-frames) and AAC at 48 kHz stereo, MP4.
std::string MakeClip(const std::string& path, int width, int height, std::int64_t bitRate, double seconds) {
    zarvex::testmedia::TMediaDescription media;
    media.Seconds = seconds;
    zarvex::testmedia::TVideoDescription video;
    video.Width = width;
    video.Height = height;
    video.FrameRateNum = 30;
    video.Codec = "libx264";
    video.Pattern = zarvex::testmedia::TPattern::BarsAndGrain;
    video.KeyFrameSeconds = 2.0;
    video.BitRate = bitRate;
    video.CodecOptions = {{"preset", "veryfast"}, {"x264-params", "scenecut=0:bframes=2"}};
    media.Video = video;
    zarvex::testmedia::TAudioDescription audio;
    audio.SampleRate = 48000;
    audio.Channels = 2;
    media.Audio = {audio};
    return zarvex::testmedia::MakeMedia(media, path);
}

// Counts what is presented and tells which second's bars the newest picture shows (the colour of
// the leftmost bar, averaged over a block against the grain).
class TBenchSurface : public zarvex::IVideoSurface {
public:
    explicit TBenchSurface(TSurfaceSize size) : size_(size) {}

    TSurfaceSize ClientSize() const override { return size_; }
    void Present(TSurfacePicture picture, TSurfaceRect where) override {
        const int second = SecondShown(picture);
        {
            std::lock_guard guard(lock_);
            ++presented_;
            second_ = second;
        }
        changed_.notify_all();
    }
    void Clear() override {}
    void SetListener(zarvex::ISurfaceListener*) override {}

    // Waits until a picture of that second's bars (modulo 8) is presented; false when none comes
    // within 10 s.
    bool WaitForSecond(int second) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return second_ == second % zarvex::testmedia::BarCount; });
    }

private:
    static int SecondShown(const TSurfacePicture& picture) {
        const int x0 = picture.Width / 16 - 4;
        const int y0 = picture.Height / 2 - 4;
        int sum[3] = {0, 0, 0};
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 8; ++x) {
                const std::uint32_t pixel = zarvex::PixelAt(picture, x, y);
                sum[0] += (pixel >> 16) & 0xff;
                sum[1] += (pixel >> 8) & 0xff;
                sum[2] += pixel & 0xff;
            }
        int best = -1;
        int bestDistance = 1 << 30;
        for (int second = 0; second < zarvex::testmedia::BarCount; ++second) {
            const zarvex::testmedia::TRgb colour = zarvex::testmedia::BarColour(0, second);
            const int distance = std::abs(sum[0] / 64 - colour.R) + std::abs(sum[1] / 64 - colour.G) +
                                 std::abs(sum[2] / 64 - colour.B);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = second;
            }
        }
        return best;
    }

    TSurfaceSize size_;
    std::mutex lock_;
    std::condition_variable changed_;
    int presented_ = 0;
    int second_ = -1;
};

struct TEnd {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Reached = false;
};

void Play(const char* name, const std::string& clip, TSurfaceSize size, double seconds) {
    TBenchSurface surface(size);
    zarvex::TROVivera player;
    player.SetTriggerEventInMainThread(false);
    TEnd end;
    player.SetOnState([&](zarvex::TCustomPlayer&, zarvex::TPlayState state) {
        if (state != zarvex::psEnd) return;
        std::lock_guard guard(end.Lock);
        end.Reached = true;
        end.Changed.notify_all();
    });
    const double cpuStart = CpuSeconds();
    if (!player.Open(clip, &surface, false)) {
        std::fprintf(stderr, "failed: %s\n", player.LastError().c_str());
        std::exit(1);
    }
    {
        std::unique_lock lock(end.Lock);
        end.Changed.wait(lock, [&] { return end.Reached; });
    }
    const double cpu = CpuSeconds() - cpuStart;
    const zarvex::TPlaybackStatistics pictures = player.Statistics();
    player.Stop(true);
    std::printf("  %-6s %4dx%-4d  %5.3f  %5d %7d %7d  %6.1f\n", name, size.Width, size.Height, cpu / seconds,
                pictures.Shown, pictures.Dropped, pictures.Skipped, pictures.LargestAvDifference * 1000);
}

void Seek(const char* name, const std::string& clip, TSurfaceSize size) {
    TBenchSurface surface(size);
    zarvex::TROVivera player;
    player.SetTriggerEventInMainThread(false);
    if (!player.Open(clip, &surface, false)) {
        std::fprintf(stderr, "failed: %s\n", player.LastError().c_str());
        std::exit(1);
    }
    if (!surface.WaitForSecond(0)) {
        std::fprintf(stderr, "failed: no first picture\n");
        std::exit(1);
    }
    // Key frames at even seconds; each seek lands on one whose bars differ from those shown now.
    const int keyFrames[] = {2, 6, 0, 4, 8};
    std::vector<double> latencies;
    for (int round = 0; round < 4; ++round) {
        for (const int second : keyFrames) {
            const auto start = Clock::now();
            player.Seek(0, false, second * 1'000'000 + 900'000);
            if (!surface.WaitForSecond(second)) {
                std::fprintf(stderr, "failed: no picture at %d s after seeking there\n", second);
                std::exit(1);
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    player.Stop(true);
    std::sort(latencies.begin(), latencies.end());
    const double median = (latencies[latencies.size() / 2 - 1] + latencies[latencies.size() / 2]) / 2;
    std::printf("  %-6s %4dx%-4d  %7.1f  %7.1f\n", name, size.Width, size.Height, median, latencies.back());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zarvex::TROVivera loader;
    if (!loader.LoadLibraries()) {
        std::fprintf(stderr, "failed: %s\n", loader.LastError().c_str());
        return 1;
    }
    std::fprintf(stderr, "making the clips...\n");
    struct TClip {
        const char* Name;
        std::string Path;
        TSurfaceSize Size;
    };
    const TClip clips[] = {
        {"1080p", MakeClip(folder + "/1080p.mp4", 1920, 1080, 8'000'000, seconds), {1920, 1080}},
        {"720p", MakeClip(folder + "/720p.mp4", 1280, 720, 4'000'000, seconds), {1280, 720}},
    };
    std::printf("Playing %.0f s (CPU s per s of media; pictures shown, dropped, skipped; largest A/V ms):\n",
                seconds);
    std::printf("  clip   display     CPU    shown dropped skipped  A/V ms\n");
    for (const TClip& clip : clips) {
        Play(clip.Name, clip.Path, clip.Size, seconds);
        Play(clip.Name, clip.Path, {640, 360}, seconds);
    }
    std::printf("Seeking while playing, to a shown picture (ms):\n");
    std::printf("  clip   display     median    worst\n");
    for (const TClip& clip : clips)
        Seek(clip.Name, clip.Path, clip.Size);
    return 0;
}
