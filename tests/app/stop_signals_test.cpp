#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "media_reading.h"
#include "test_media.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace zarvex {
namespace {

using namespace testmedia;

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A termination request (kill, logging out, Ctrl+C) ends the window's run the way Cancel does:
// the file being written is finished and plays, and the program ends by itself, without the exit
// question (which nobody would answer).
TEST(StopSignals, AStopRequestFinishesTheRunningConversionAndEndsTheProgram) {
    LoadEngineLibraries();
    TTempFolder folder;
    TMediaDescription media = BarsAndToneDescription();
    media.Seconds = 30;
    media.Video->Width = 640;
    media.Video->Height = 480;
    const std::string source = MakeMedia(media, folder.Path("long.mp4"));
    std::filesystem::copy_file(ZARVEX_PROFILE_FILE, folder.Path("zarvexaudioformat.ini"));
    std::ofstream(folder.Path("zarvexvideoaudioconverter.ini"))
        << "[settings]\nFormatCode=1\nOutPutDir=" << folder.Path("out") << "\n";
    const std::string output = folder.Path("out/long_(new).mp4");

    const struct {
        int Number;
        const char* Name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signalNumber, name] : signals) {
        SCOPED_TRACE(name);
        std::filesystem::remove(output);
        TChildProcess child(ZARVEX_STOP_SIGNAL_CHILD, {folder.Path(""), source, output},
                            folder.Path("out.txt"), folder.Path("err.txt"));
        ASSERT_TRUE(WaitUntil(120, [&] { return ReadAll(folder.Path("out.txt")) == "converting\n"; }))
            << ReadAll(folder.Path("err.txt"));
        const auto sent = std::chrono::steady_clock::now();
        child.Signal(signalNumber);
        const std::optional<int> status = child.Wait(60);
        ASSERT_TRUE(status.has_value()) << "still running a minute after the signal";
        EXPECT_EQ(*status, 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        RecordProperty(std::string("seconds_to_quit_after_") + name, std::to_string(seconds));

        // Finished as a stopped run is: readable, with the part converted so far.
        const AVFormatInputPtr converted = OpenForReading(output);
        EXPECT_GT(converted->duration, 0);
        EXPECT_LT(converted->duration, 30 * AV_TIME_BASE) << "the run was stopped, not completed";
    }
}

}  // namespace
}  // namespace zarvex
