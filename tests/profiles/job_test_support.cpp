#include "job_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/services/ffmpeg_loader.h"

namespace zarvex {

#define EXPECT_FIELD(name) EXPECT_EQ(actual.name, expected.name) << #name

void ExpectSameInput(const TInputOptions& actual, const TInputOptions& expected) {
    EXPECT_FIELD(FileName);
    EXPECT_FIELD(FileFormat);
    EXPECT_FIELD(StartTime);
    EXPECT_FIELD(ProgramID);
    EXPECT_FIELD(ExtOptions);
    EXPECT_FIELD(Reserved1);
    EXPECT_FIELD(Reserved2);
}

void ExpectSameOutput(const TOutputOptions& actual, const TOutputOptions& expected) {
    EXPECT_FIELD(FileName);
    EXPECT_FIELD(Reserved3);
    EXPECT_FIELD(FileFormat);
    EXPECT_FIELD(PacketSize);
    EXPECT_FIELD(MuxRate);
    EXPECT_FIELD(MuxDelay);
    EXPECT_FIELD(MuxPreload);
    EXPECT_FIELD(AudioCodec);
    EXPECT_FIELD(AudioPreset);
    EXPECT_FIELD(DisableAudio);
    EXPECT_FIELD(AudioVolume);
    EXPECT_FIELD(AudioChannels);
    EXPECT_FIELD(AudioSampleRate);
    EXPECT_FIELD(AudioBitrate);
    EXPECT_FIELD(AudioBitrateTolerance);
    EXPECT_FIELD(AudioLanguage);
    EXPECT_FIELD(AudioSync);
    EXPECT_FIELD(AudioTag);
    EXPECT_FIELD(VideoCodec);
    EXPECT_FIELD(VideoPreset);
    EXPECT_FIELD(DisableVideo);
    EXPECT_FIELD(FrameRate);
    EXPECT_FIELD(FrameSize);
    EXPECT_FIELD(AspectRatio);
    EXPECT_FIELD(CropTop);
    EXPECT_FIELD(CropBottom);
    EXPECT_FIELD(CropLeft);
    EXPECT_FIELD(CropRight);
    EXPECT_FIELD(GopSize);
    EXPECT_FIELD(VideoBitrate);
    EXPECT_FIELD(VideoMaxRate);
    EXPECT_FIELD(VideoMinRate);
    EXPECT_FIELD(VideoBitrateTolerance);
    EXPECT_FIELD(VideoBufSize);
    EXPECT_FIELD(VideoSync);
    EXPECT_FIELD(VideoTag);
    EXPECT_FIELD(VideoFilters);
    EXPECT_FIELD(VideoLanguage);
    EXPECT_FIELD(SubtitleCodec);
    EXPECT_FIELD(SubtitlePreset);
    EXPECT_FIELD(DisableSubtitle);
    EXPECT_FIELD(SubtitleLanguage);
    EXPECT_FIELD(InputSync);
    EXPECT_FIELD(CopyTimestamps);
    EXPECT_FIELD(StartTime);
    EXPECT_FIELD(RecordingTime);
    EXPECT_FIELD(Metadata.TimeStamp);
    EXPECT_FIELD(Metadata.Year);
    EXPECT_FIELD(Metadata.Track);
    EXPECT_FIELD(Metadata.Title);
    EXPECT_FIELD(Metadata.Author);
    EXPECT_FIELD(Metadata.Copyright);
    EXPECT_FIELD(Metadata.Comment);
    EXPECT_FIELD(Metadata.Album);
    EXPECT_FIELD(Metadata.Genre);
    EXPECT_FIELD(Target);
    EXPECT_FIELD(TargetNorm);
    EXPECT_FIELD(TargetDefaultNorm);
    EXPECT_FIELD(CustomHook);
    EXPECT_FIELD(Join);
    EXPECT_FIELD(ExtOptions);
    EXPECT_FIELD(Reserved4);
    EXPECT_FIELD(Reserved5);
}

#undef EXPECT_FIELD

TInputOptions FreshInput() {
    TInputOptions options;
    InitInputOptions(options);
    return options;
}

TOutputOptions FreshOutput() {
    TOutputOptions options;
    InitOutputOptions(options);
    return options;
}

void LoadEngineLibraries() {
    if (!TFFmpegLoader::Instance().Load(EngineLibraries()))
        throw std::runtime_error(TFFmpegLoader::Instance().LastError());
}

}  // namespace zarvex
