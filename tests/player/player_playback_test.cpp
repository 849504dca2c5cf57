// The player playing generated files: events, their order and threads, sound, failures, stopping.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/services/bgr_image.h"
#include "log_capture.h"
#include "player_test_support.h"

namespace zarvex::test {
namespace {

using namespace std::chrono_literals;

bool SdlAudioRunning() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

class PlayerPlaybackTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }
};

TEST_F(PlayerPlaybackTest, AnAudioFilePlaysAtTheClockRateToItsEnd) {
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Tone, nullptr, false)) << player.LastError();
    EXPECT_TRUE(SdlAudioRunning());
    ASSERT_EQ(recorder.FileOpens().size(), 1u);
    EXPECT_EQ(recorder.FileOpens()[0].Duration, 2'000'000);
    EXPECT_EQ(recorder.FileOpens()[0].Width, -1);
    EXPECT_EQ(recorder.FileOpens()[0].Height, -1);
    EXPECT_NE(player.DescriptionText().find("Audio"), std::string::npos) << player.DescriptionText();

    ASSERT_TRUE(recorder.WaitForState(psEnd));
    const std::vector<TPlayerRecorder::TPosition> positions = recorder.Positions();
    ASSERT_GE(positions.size(), 20u);
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GT(positions[i].Pts, positions[i - 1].Pts) << i;
    EXPECT_EQ(positions.back().Pts, 2'000'000);
    EXPECT_GE(player.CurrentPosition(), 2'000'000);
    // The dummy driver takes sound at its real rate, so the positions never run ahead of the wall
    // clock; a loaded machine may only make them slower, so no upper bound.
    const auto& first = positions.front();
    const auto& last = positions[positions.size() - 2];  // the end itself is reported when reached
    const double played = (last.Pts - first.Pts) / 1e6;
    const double elapsed = std::chrono::duration<double>(last.At - first.At).count();
    EXPECT_GT(played, 1.5);
    EXPECT_GE(elapsed, played - 0.1);

    player.Stop(true);
    const std::vector<TPlayState> states = recorder.States();
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), psPlay);
    EXPECT_EQ(states[states.size() - 2], psEnd);
    EXPECT_EQ(states.back(), psStop);
    EXPECT_EQ(player.State(), psStop);
    EXPECT_EQ(player.CurrentPosition(), -1);
    EXPECT_TRUE(player.DescriptionText().empty());
    EXPECT_FALSE(SdlAudioRunning());
}

TEST_F(PlayerPlaybackTest, FilesThatCannotPlayFailWithTheirReason) {
    const std::string missing = Media().Folder.Path("missing.wav");
    const struct {
        std::string File;
        std::string Error;
    } cases[] = {
        {Media().Subtitles, Media().Subtitles + ": could not open codecs, no stream to play."},
        {missing, missing + ": No such file or directory"},
        {Media().Text, Media().Text + ": Invalid data found when processing input"},
    };
    for (const auto& c : cases) {
        TROVivera player;
        TPlayerRecorder recorder(player);
        EXPECT_FALSE(player.Open(c.File, nullptr, false)) << c.File;
        EXPECT_EQ(player.LastError(), c.Error);
        player.Stop(true);
        EXPECT_EQ(recorder.Count(), 0) << c.File;
        EXPECT_FALSE(SdlAudioRunning()) << c.File;
    }
}

TEST_F(PlayerPlaybackTest, WithoutItsLibrariesThePlayerRefusesToOpen) {
    // A loader whose player set was never loaded.
    TFFmpegLoader notLoaded(std::vector<TLibraryItem>{});
    TROVivera player(notLoaded);
    TLogCapture log(&player);
    EXPECT_FALSE(player.LibrariesLoaded());
    EXPECT_FALSE(player.Open(Media().Tone, nullptr, false));
    EXPECT_EQ(player.LastError(), "libav or libsdl not loaded.");
    EXPECT_EQ(log.Count(llError, "libav or libsdl not loaded."), 1);
    EXPECT_FALSE(player.LoadLibraries("LibAV"));
    EXPECT_EQ(player.LastError(), notLoaded.LastError());
}

TEST_F(PlayerPlaybackTest, OpenWhilePlayingEndsTheFirstFileFirst) {
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Tone, nullptr, false));
    ASSERT_TRUE(recorder.WaitForPositions(2));
    // The second file's OnFileOpen comes when the first one is over, its psStop delivered.
    std::vector<TPlayState> statesAtOpen;
    player.SetOnFileOpen(
        [&](TCustomPlayer&, std::int64_t, int, int, int&, int&) { statesAtOpen = recorder.States(); });
    ASSERT_TRUE(player.Open(Media().ShortTone, nullptr, false));
    EXPECT_EQ(statesAtOpen, (std::vector{psPlay, psStop}));
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    player.Stop(true);
    const std::vector<TPlayState> states = recorder.States();
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states[2], psPlay);
    EXPECT_EQ(states.back(), psStop);
}

TEST_F(PlayerPlaybackTest, StopWaitsForDeliveriesHeldUpByABusyMainThread) {
    TMainThreadScope main;
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Tone, nullptr, false));
    ASSERT_TRUE(recorder.WaitForPositions(1, main.Main.get()));
    // The main thread is busy: the event thread waits for it with an OnPosition.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(main.Main->Waiting(), 1);

    const TClock::time_point start = TClock::now();
    player.Stop(true);
    EXPECT_LT(TClock::now() - start, 3s);
    EXPECT_EQ(main.Main->Waiting(), 0);
    EXPECT_EQ(recorder.States().back(), psStop);
    // Every event came on the main thread, none after Stop returned.
    const int count = recorder.Count();
    main.Main->ProcessPendingMessages();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.Count(), count);
}

TEST_F(PlayerPlaybackTest, NothingIsDeliveredOnceStopOrDestructionBegan) {
    // Stop(true), then destruction: nothing after Stop.
    {
        auto player = std::make_unique<TROVivera>();
        TPlayerRecorder recorder(*player);
        ASSERT_TRUE(player->Open(Media().Tone, nullptr, false));
        ASSERT_TRUE(recorder.WaitForPositions(1));
        player->Stop(true);
        const int count = recorder.Count();
        recorder.Detach();
        player.reset();
        EXPECT_EQ(recorder.Count(), count);
    }
    // Stop(false) and destruction right away: the handlers are let go first.
    {
        auto player = std::make_unique<TROVivera>();
        std::atomic<bool> destroying{false};
        std::atomic<int> late{0};
        player->SetOnPosition([&](TCustomPlayer&, std::int64_t) { late += destroying; });
        player->SetOnState([&](TCustomPlayer&, TPlayState) { late += destroying; });
        ASSERT_TRUE(player->Open(Media().Tone, nullptr, false));
        std::this_thread::sleep_for(100ms);
        player->Stop(false);
        destroying = true;
        player.reset();
        EXPECT_EQ(late, 0);
    }
    EXPECT_FALSE(SdlAudioRunning());
}

TEST_F(PlayerPlaybackTest, AStopRunWhileAFileOpensEndsThatOpeningSafely) {
    // A window closed by a timer while its player opens a file: the main thread runs the waiting
    // Stop inside Open's wait. Repeated, since the call may also land before or after the opening.
    TMainThreadScope main;
    for (int round = 0; round < 10; ++round) {
        TROVivera player;
        std::atomic<bool> opened{false};
        std::atomic<bool> closerDone{false};
        std::thread closer([&] {
            while (!opened)
                RunInMainThread([&] { player.Stop(true); });
            closerDone = true;
        });
        while (main.Main->Waiting() == 0)
            std::this_thread::sleep_for(1ms);
        const bool result = player.Open(Media().Tone, nullptr, false);
        opened = true;
        while (!closerDone)
            main.Main->ProcessPendingMessages();
        closer.join();
        if (!result) EXPECT_NE(player.LastError().find("stopped while opening"), std::string::npos) << round;
        player.Stop(true);
        EXPECT_EQ(player.State(), psStop) << round;
    }
    EXPECT_FALSE(SdlAudioRunning());
}

TEST_F(PlayerPlaybackTest, PauseResumeAndSeek) {
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Tone, nullptr, false));
    ASSERT_TRUE(recorder.WaitForPositions(2));

    player.Resume();  // not paused: nothing
    player.Pause();
    player.Pause();
    ASSERT_TRUE(recorder.WaitForState(psPause));
    const std::int64_t pausedAt = player.CurrentPosition();
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(player.CurrentPosition() - pausedAt, 50'000);

    // Paused, the seek lands; playing on starts there.
    player.Seek(0, true, 1'500'000);
    player.Resume();
    player.Resume();
    ASSERT_TRUE(recorder.WaitForState(psResume));
    EXPECT_EQ(recorder.States(), (std::vector{psPlay, psPause, psResume}));
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.Positions().back().Pts >= 1'500'000; }, nullptr));
    ASSERT_TRUE(recorder.WaitForState(psEnd));

    // At the end, a seek back plays again; beyond the end goes to the end.
    player.Seek(4, true, 0);
    ASSERT_TRUE(recorder.WaitFor([&] { return player.CurrentPosition() < 500'000; }, nullptr));
    const std::vector<TPlayState> states = recorder.States();
    const int ends = static_cast<int>(std::count(states.begin(), states.end(), psEnd));
    player.Seek(0, true, 60'000'000);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.Positions().back().Pts == 2'000'000; }, nullptr));
    ASSERT_TRUE(recorder.WaitForState(psEnd, nullptr, ends + 1));
    player.Stop(true);
    EXPECT_EQ(recorder.States().back(), psStop);
}

TEST_F(PlayerPlaybackTest, MuteAndVolumeShapeTheMixedSound) {
    // SDL's disk driver writes what the device was given; the environment's driver wins over the
    // player's own choice.
    TEnvironmentScope driver("SDL_AUDIODRIVER", "disk");
    const auto played = [](int volume, bool mute) {
        const std::string output = Media().Folder.Path("mixed.raw");
        TEnvironmentScope file("SDL_DISKAUDIOFILE", output);
        TROVivera player;
        player.SetAudioDriver(adWaveOut);
        player.SetAudioVolume(static_cast<TAudioVolume>(volume));
        player.SetMute(mute);
        TPlayerRecorder recorder(player);
        EXPECT_TRUE(player.Open(Media().ShortTone, nullptr, false)) << player.LastError();
        EXPECT_TRUE(recorder.WaitForState(psEnd));
        player.Stop(true);
        return ReadRawSamples(output);
    };
    const std::vector<std::int16_t> full = played(128, false);
    const std::vector<std::int16_t> half = played(64, false);
    const std::vector<std::int16_t> muted = played(128, true);
    // Sound for the whole 0.6 s came out each time.
    for (const auto* samples : {&full, &half, &muted})
        EXPECT_GE(samples->size(), 26'460u);
    EXPECT_NEAR(Peak(full), 16'384, 2);
    EXPECT_NEAR(Peak(half), Peak(full) / 2, 2);
    EXPECT_EQ(Peak(muted), 0);
}

TEST_F(PlayerPlaybackTest, AFileWithPicturesOpensWithItsSizeAndPlaysItsSound) {
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Bars, nullptr, false)) << player.LastError();
    ASSERT_EQ(recorder.FileOpens().size(), 1u);
    EXPECT_EQ(recorder.FileOpens()[0].Width, 320);
    EXPECT_EQ(recorder.FileOpens()[0].Height, 240);
    player.Seek(0, true, 500'000);
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    player.Stop(true);
    EXPECT_EQ(recorder.States().back(), psStop);
}

TEST_F(PlayerPlaybackTest, ACutFilePlaysWhatItHasAndEnds) {
    TROVivera player;
    TPlayerRecorder recorder(player);
    TLogCapture log(&player);
    player.SetDisableVideo(true);
    ASSERT_TRUE(player.Open(Media().Cut, nullptr, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    // Its sound is about half of the file's.
    ASSERT_GT(recorder.Positions().size(), 1u);
    EXPECT_GT(recorder.Positions()[recorder.Positions().size() - 2].Pts, 500'000);
    player.Stop(true);
    EXPECT_EQ(recorder.States().back(), psStop);
    EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
}

}  // namespace
}  // namespace zarvex::test
