/*
 * Builds the player tests' clips once, on first use of Media(), after loading the player's FFmpeg
 * libraries, and throws if that load fails. TPlayerRecorder hooks a player's three callbacks.
 * Every callback appends under one mutex and then wakes the waiters. Waits either pump a given
 * main thread or poll the recorded lists, giving up after a 60 s guard. TEnvironmentScope sets a
 * variable and restores the earlier value or state when it goes out of scope.
 */
#include "player_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/services/ffmpeg_loader.h"

namespace zarvex::test {

namespace {

using namespace std::chrono_literals;

// Long enough for any healthy run; reached only when something hangs.
constexpr auto kGuardTime = 60s;

}  // namespace

// The libraries must load before any clip is written.
TPlayerMedia::TPlayerMedia() {
    if (!TFFmpegLoader::Instance().Load(PlayerLibraries()))
        throw std::runtime_error(TFFmpegLoader::Instance().LastError());
    Tone = testmedia::MakeAudioOnly(Folder.Path("tone.wav"));
    testmedia::TMediaDescription tone = testmedia::AudioOnlyDescription();
    tone.Seconds = 0.6;
    ShortTone = testmedia::MakeMedia(tone, Folder.Path("short.wav"));
    tone.Seconds = 0.5;
    tone.Audio[0].Channels = 6;
    Surround = testmedia::MakeMedia(tone, Folder.Path("surround.wav"));
    testmedia::TMediaDescription bars = testmedia::BarsAndToneDescription();
    bars.Seconds = 1.0;
    Bars = testmedia::MakeMedia(bars, Folder.Path("bars.mp4"));
    LongBars = testmedia::MakeBarsAndTone(Folder.Path("long_bars.mp4"));
    testmedia::TMediaDescription silent = testmedia::VideoOnlyDescription();
    silent.Seconds = 1.0;
    Silent = testmedia::MakeMedia(silent, Folder.Path("silent.mp4"));
    Anamorphic = testmedia::MakeAnamorphic(Folder.Path("anamorphic.mp4"));
    // Silent is already written, so changing its description only affects Odd and Captioned.
    silent.Video->Width = 321;
    silent.Video->Height = 241;
    silent.Video->Codec = "mjpeg";
    Odd = testmedia::MakeMedia(silent, Folder.Path("odd.avi"));
    // Without sound, pictures are not dropped to keep up with it on a busy machine.
    testmedia::TMediaDescription captioned = silent;
    // Replacing the video with a default description undoes the size and codec just set for Odd.
    captioned.Video = testmedia::TVideoDescription{};
    captioned.BoxSubtitle = testmedia::TBoxSubtitleDescription{};
    Captioned = testmedia::MakeMedia(captioned, Folder.Path("captioned.mkv"));
    TwoAudio = testmedia::MakeTwoAudioStreams(Folder.Path("two.mkv"));
    Cover = testmedia::MakeMp3WithCover(Folder.Path("cover.mp3"));
    Subtitles = testmedia::MakeSubtitleOnly(Folder.Path("captions.srt"));
    Text = testmedia::MakeTextFile(Folder.Path("not_video.avi"));
    Cut = testmedia::MakeTruncated(Folder.Path("cut.avi"));
}

const TPlayerMedia& Media() {
    // A function-local static is built once, even with threads. If the constructor throws, the
    // next call tries again.
    static const TPlayerMedia media;
    return media;
}

TPlayerRecorder::TPlayerRecorder(TCustomPlayer& player) : player_(&player) {
    player.SetOnFileOpen([this](TCustomPlayer&, std::int64_t duration, int width, int height, int&, int&) {
        Note([&] { fileOpens_.push_back({duration, width, height}); });
    });
    player.SetOnPosition([this](TCustomPlayer&, std::int64_t pts) {
        // The time is taken before the lock, so waiting for the lock does not delay the recorded
        // arrival.
        const TClock::time_point now = TClock::now();
        Note([&] { positions_.push_back({pts, now}); });
    });
    player.SetOnState([this](TCustomPlayer&, TPlayState state) { Note([&] { states_.push_back(state); }); });
}

TPlayerRecorder::~TPlayerRecorder() {
    // After Detach the player may already be gone, so it is not touched.
    if (!player_) return;
    player_->SetOnFileOpen(nullptr);
    player_->SetOnPosition(nullptr);
    player_->SetOnState(nullptr);
}

void TPlayerRecorder::Note(const std::function<void()>& change) {
    {
        std::lock_guard guard(lock_);
        change();
    }
    // The notify comes after the guard is released, so woken waiters do not block on the mutex.
    changed_.notify_all();
}

std::vector<TPlayState> TPlayerRecorder::States() const {
    std::lock_guard guard(lock_);
    return states_;
}

std::vector<TPlayerRecorder::TPosition> TPlayerRecorder::Positions() const {
    std::lock_guard guard(lock_);
    return positions_;
}

std::vector<TPlayerRecorder::TFileOpen> TPlayerRecorder::FileOpens() const {
    std::lock_guard guard(lock_);
    return fileOpens_;
}

int TPlayerRecorder::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(states_.size() + positions_.size() + fileOpens_.size());
}

bool TPlayerRecorder::WaitFor(const std::function<bool()>& done, TTestMainThread* main) const {
    if (main) return main->PumpUntil(done);
    const auto deadline = TClock::now() + kGuardTime;
    // done() runs without lock_ held, because States() and Positions() lock it and the mutex is
    // not recursive. The 10 ms wait bounds a missed notification and lets the deadline be checked.
    while (!done()) {
        if (TClock::now() > deadline) return false;
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, 10ms);
    }
    return true;
}

bool TPlayerRecorder::WaitForState(TPlayState state, TTestMainThread* main, int count) const {
    return WaitFor(
        [&] {
            const std::vector<TPlayState> states = States();
            return std::count(states.begin(), states.end(), state) >= count;
        },
        main);
}

bool TPlayerRecorder::WaitForPositions(int count, TTestMainThread* main) const {
    return WaitFor([&] { return static_cast<int>(Positions().size()) >= count; }, main);
}

// A missing file gives no samples, and an odd last byte is dropped.
std::vector<std::int16_t> ReadRawSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
    return samples;
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

TEnvironmentScope::TEnvironmentScope(const char* name, const std::string& value) : name_(name) {
    // Keeps the earlier value so the destructor can put it back.
    if (const char* earlier = std::getenv(name)) {
        had_ = true;
        earlier_ = earlier;
    }
    setenv(name, value.c_str(), 1);
}

TEnvironmentScope::~TEnvironmentScope() {
    // A variable that did not exist before is removed rather than left empty.
    if (had_)
        setenv(name_.c_str(), earlier_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace zarvex::test
