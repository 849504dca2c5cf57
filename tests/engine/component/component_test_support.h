#pragma once

// Helpers of the component tests: the clips they convert, a main thread that the test thread runs,
// a recorder of the component's events, and what a converted file holds.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/component/viroza_vor.h"
#include "engine/services/bgr_image.h"
#include "engine/services/main_thread.h"
#include "test_main_thread.h"
#include "test_media.h"

namespace zarvex::test {

// Clips written once per test program.
struct TComponentMedia {
    TComponentMedia();

    testmedia::TTempFolder Folder;
    std::string Bars;       // 2 s, 320x240 at 25 fps, 44.1 kHz mono tone; MP4
    std::string ShortBars;  // the same for 1 s, no sound; Matroska
};
const TComponentMedia& Media();

// Pictures a conversion of Bars decodes: its last packet is a not-coded picture.
inline constexpr int kBarsPictures = 49;

// The termination events of a component, in arrival order, with the thread each came on.
class TTerminateLog {
public:
    explicit TTerminateLog(TCustomVIrozaVOR& engine);
    ~TTerminateLog();
    TTerminateLog(const TTerminateLog&) = delete;
    TTerminateLog& operator=(const TTerminateLog&) = delete;

    std::vector<TTerminateInfo> Events() const;
    void Clear();
    // Task indexes in arrival order, the final event as -1.
    std::vector<int> Order() const;
    bool FinalSeen() const;
    std::vector<std::thread::id> Threads() const;
    // Waits for the final event, pumping the test main thread when one is installed; false after
    // the guard time.
    bool WaitForFinal(TTestMainThread* main = nullptr) const;

private:
    TCustomVIrozaVOR& engine_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<TTerminateInfo> events_;
    std::vector<std::thread::id> threads_;
};

// A conversion output: mpeg4 video (and mp2 sound when the input has some); fill in more as needed.
TOutputOptions Mpeg4Output();

// The codec of each stream of a file, in stream order.
std::vector<std::string> StreamCodecs(const std::string& path);

// Every decoded picture of the first video stream, as BGR24.
std::vector<TBgrImage> DecodePictures(const std::string& path);

struct TBgr {
    int B = 0, G = 0, R = 0;
};
TBgr PixelAt(const TBgrImage& image, int x, int y);
// Within the tolerance of lossy coding.
bool Near(const TBgr& actual, const TBgr& expected);
TBgr BarBgr(int bar, int second);

}  // namespace zarvex::test
