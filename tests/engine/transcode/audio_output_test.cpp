#include "engine/transcode/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/services/codec_substitutes.h"
#include "engine/transcode/s16_samples.h"
#include "log_capture.h"

namespace zarvex {
namespace {

using test::TPacketRecord;

class AudioOutputTest : public ::testing::Test {
protected:
    void Open(const std::string& name, int rate, int channels, TAudioOutputSettings settings = {}) {
        encoder_ = test::OpenAudioEncoder(name, rate, channels);
        output_ = std::make_unique<TAudioOutput>(encoder_.get(), settings, log_.Sink());
    }

    // Tone samples [first, first + samples) of a source at rate, stamped first / rate + late seconds.
    void PushTone(AVSampleFormat format, int rate, int channels, int samples, std::int64_t first,
                  double late = 0) {
        AVFramePtr frame = test::ToneFrame(format, rate, channels, samples, first);
        output_->Push(converter_.Convert(*frame), static_cast<double>(first) / rate + late, atStart_);
    }

    const std::vector<TPacketRecord>& Packets() const { return log_.Packets(); }

    AVCodecContextPtr encoder_;
    test::TPacketLog log_;
    TS16Converter converter_{256};
    std::unique_ptr<TAudioOutput> output_;
    bool atStart_ = false;
};

// The tone of one channel, preceded by silence samples of 0.
std::vector<std::int16_t> ToneAfter(int silence, int rate, std::int64_t first, int samples) {
    std::vector<std::int16_t> expected(silence, 0);
    for (int i = 0; i < samples; ++i)
        expected.push_back(test::ToneSample(rate, first + i, 0));
    return expected;
}

TEST_F(AudioOutputTest, PcmGetsTheSamplesWithTheVolumeAppliedOnce) {
    for (int volume : {256, 1024}) {
        SCOPED_TRACE(volume);
        log_ = {};
        converter_ = TS16Converter(volume);
        Open("pcm_s16le", 44100, 1);
        PushTone(AV_SAMPLE_FMT_S16, 44100, 1, 2000, 0);
        output_->Drain();
        std::vector<std::int16_t> expected = ToneAfter(0, 44100, 0, 2000);
        for (std::int16_t& sample : expected)
            sample = static_cast<std::int16_t>(std::clamp(sample * volume / 256, -32768, 32767));
        EXPECT_EQ(log_.PcmSamples(), expected);
        EXPECT_EQ(output_->AudioBytes(), 4000);
    }
}

class FramingTest : public AudioOutputTest, public ::testing::WithParamInterface<const char*> {};

// 1000 samples a call: a framed encoder encodes whenever a whole frame has gathered (mp2: every
// other call at first), a PCM encoder once per call; packet times run on without gaps.
TEST_P(FramingTest, EncodesWholeFramesAsTheyGather) {
    Open(GetParam(), 44100, 2);
    const int frameSize = encoder_->frame_size;
    for (int call = 1; call <= 12; ++call) {
        PushTone(AV_SAMPLE_FMT_FLTP, 44100, 2, 1000, (call - 1) * 1000);
        const std::size_t expected = frameSize > 1 ? call * 1000 / frameSize : call;
        ASSERT_EQ(Packets().size(), expected) << "after call " << call;
    }
    output_->Drain();
    // Times start where the encoder's own delay puts them; the last frame is padded.
    std::int64_t next = -encoder_->initial_padding;
    for (const TPacketRecord& packet : Packets()) {
        EXPECT_EQ(packet.Pts, next);
        next += packet.Duration;
    }
    EXPECT_EQ(next + encoder_->initial_padding, frameSize > 1 ? 11 * frameSize : 12000);
}

INSTANTIATE_TEST_SUITE_P(Encoders, FramingTest, ::testing::Values("mp2", "pcm_s16le"));

struct TLeadInCase {
    const char* Encoder;
    int AudioSync;
};

class LeadInTest : public AudioOutputTest, public ::testing::WithParamInterface<TLeadInCase> {};

// Where the container cannot mark the priming, the packets start at zero: the priming, then the
// lead-in's silence, then the first sample at its clock, whether the clock is followed or met.
TEST_P(LeadInTest, PacketsStartAtZeroBeforeThePrimingAndTheSilence) {
    const TLeadInCase& c = GetParam();
    constexpr int kLeadIn = 300;
    Open(c.Encoder, 44100, 1, {.AudioSync = c.AudioSync, .LeadIn = kLeadIn});
    atStart_ = true;
    const int priming = encoder_->initial_padding;
    for (int call = 0; call < 4; ++call)
        PushTone(AV_SAMPLE_FMT_S16, 44100, 1, 1000, call * 1000, double(priming + kLeadIn) / 44100);
    output_->Drain();
    std::int64_t next = 0;
    for (const TPacketRecord& packet : Packets()) {
        EXPECT_EQ(packet.Pts, next);
        next += packet.Duration;
    }
    if (priming == 0) {
        EXPECT_EQ(log_.PcmSamples(), ToneAfter(kLeadIn, 44100, 0, 4000));
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, LeadInTest,
                         ::testing::Values(TLeadInCase{"pcm_s16le", 0}, TLeadInCase{"pcm_s16le", 1},
                                           TLeadInCase{"mp2", 0}, TLeadInCase{"mp2", 1}),
                         [](const auto& info) {
                             return std::string(info.param.Encoder) + "_async" +
                                    std::to_string(info.param.AudioSync);
                         });

struct TLastFrameCase {
    const char* Encoder;
    int Rate;
    int Channels;
    bool ShortLastFrame;
};

class LastFrameTest : public AudioOutputTest, public ::testing::WithParamInterface<TLastFrameCase> {};

// At the end the rest goes out as a short frame where the encoder takes one, else padded with
// silence to a whole frame.
TEST_P(LastFrameTest, DrainEncodesTheRest) {
    const TLastFrameCase& c = GetParam();
    Open(c.Encoder, c.Rate, c.Channels);
    const int frameSize = encoder_->frame_size;
    const int total = 3 * frameSize + 17;
    PushTone(AV_SAMPLE_FMT_S16, c.Rate, c.Channels, total, 0);
    output_->Drain();

    // From the first packet's start (the encoder's delay before the first sample) to the last one's end.
    const TPacketRecord& last = *std::find_if(Packets().rbegin(), Packets().rend(),
                                              [](const TPacketRecord& p) { return p.Duration > 0; });
    const std::int64_t covered = last.Pts + last.Duration - Packets()[0].Pts;
    EXPECT_EQ(covered, c.ShortLastFrame ? total + encoder_->initial_padding : 4 * frameSize);
}

INSTANTIATE_TEST_SUITE_P(Encoders, LastFrameTest,
                         ::testing::Values(TLastFrameCase{"mp2", 44100, 2, false},
                                           TLastFrameCase{"ac3", 48000, 2, false},
                                           TLastFrameCase{"flac", 44100, 2, true},
                                           TLastFrameCase{"libopencore_amrnb", 8000, 1, true}),
                         [](const auto& info) { return std::string(info.param.Encoder); });

struct TClockCase {
    const char* Name;
    double Late;  // seconds the audio starts after its clock
    bool AtStart;
    int Silence;  // samples of silence expected before the tone
    int Dropped;  // tone samples expected to be dropped
    const char* Logged;
};

class ClockTest : public AudioOutputTest, public ::testing::WithParamInterface<TClockCase> {};

// "async" 1: at the stream's start, or beyond the drift threshold (0.1 s), the audio is padded or cut
// to meet its clock; smaller drifts and anything within 50 samples are left alone.
TEST_P(ClockTest, PadsOrDropsToMeetTheClock) {
    const TClockCase& c = GetParam();
    test::TLogCapture logged;
    Open("pcm_s16le", 44100, 1, {.AudioSync = 1, .Verbosity = 3});
    atStart_ = c.AtStart;
    PushTone(AV_SAMPLE_FMT_S16, 44100, 1, 44100, 0, c.Late);
    output_->Drain();
    std::vector<std::int16_t> expected = ToneAfter(c.Silence, 44100, c.Dropped, 44100 - c.Dropped);
    EXPECT_EQ(log_.PcmSamples(), expected);
    EXPECT_EQ(atStart_, c.AtStart && !c.Silence && !c.Dropped);
    std::vector<test::TLogged> expectedLog;
    if (*c.Logged) expectedLog.push_back({llVerbose, c.Logged});
    EXPECT_EQ(logged.Messages(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockTest,
                         ::testing::Values(TClockCase{"StartsHalfASecondLate", 0.5, true, 22050, 0,
                                                      "adding 22050 audio samples of silence"},
                                           TClockCase{"StartsEarly", -0.25, true, 0, 11025,
                                                      "discarding 11025 audio samples"},
                                           TClockCase{"DriftsBelowThreshold", 0.05, false, 0, 0, ""},
                                           TClockCase{"DriftsBeyondThreshold", 0.2, false, 8820, 0,
                                                      "adding 8820 audio samples of silence"},
                                           TClockCase{"WithinDeadBandAtStart", 40.0 / 44100, true, 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TStretchCase {
    double Late;  // seconds the audio lies behind its clock
    int Compensation;
    const char* Logged;
};

class StretchTest : public AudioOutputTest, public ::testing::WithParamInterface<TStretchCase> {};

// "async" 100: a drift above 50 samples and below the threshold (4410 samples) is stretched away,
// at most 100 samples per second of audio.
TEST_P(StretchTest, CompensatesAtMostAsyncSamples) {
    const TStretchCase& c = GetParam();
    test::TLogCapture logged;
    Open("pcm_s16le", 44100, 1, {.AudioSync = 100, .Verbosity = 3});
    PushTone(AV_SAMPLE_FMT_S16, 44100, 1, 44100, 0, c.Late);
    output_->Drain();
    EXPECT_NEAR(static_cast<double>(log_.PcmSamples().size()), 44100 + c.Compensation, 1);
    std::vector<test::TLogged> expectedLog;
    if (*c.Logged) expectedLog.push_back({llVerbose, c.Logged});
    EXPECT_EQ(logged.Messages(), expectedLog);
}

// Drifts of 1/16, 1/512 and 1/2048 s: 2756.25, 86.13 and 21.53 samples.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchTest,
    ::testing::Values(
        TStretchCase{1.0 / 16, 100,
                     "compensating audio timestamp drift:2756.250000 compensation:100 in:44100"},
        TStretchCase{-1.0 / 16, -100,
                     "compensating audio timestamp drift:-2756.250000 compensation:-100 in:44100"},
        TStretchCase{1.0 / 512, 86, "compensating audio timestamp drift:86.132812 compensation:86 in:44100"},
        TStretchCase{1.0 / 2048, 0, ""}));

class FollowClockTest : public AudioOutputTest, public ::testing::WithParamInterface<int> {};

// "async" 0: the packet times follow the input, monotonic and one frame apart, also through the
// resampler.
TEST_P(FollowClockTest, AacPacketTimesAreFrameSpaced) {
    const int sourceRate = GetParam();
    Open("aac", 44100, 2);
    for (int i = 0; i < 60; ++i)
        PushTone(AV_SAMPLE_FMT_FLTP, sourceRate, 2, 1000, i * 1000);
    output_->Drain();
    ASSERT_GT(Packets().size(), 40u);
    for (std::size_t i = 1; i < Packets().size(); ++i) {
        EXPECT_EQ(Packets()[i].Pts - Packets()[i - 1].Pts, 1024) << "packet " << i;
        EXPECT_EQ(Packets()[i - 1].Duration, 1024) << "packet " << i - 1;
    }
}

INSTANTIATE_TEST_SUITE_P(SourceRates, FollowClockTest, ::testing::Values(44100, 48000));

TEST_F(AudioOutputTest, RefusesToResampleABrokenStream) {
    Open("pcm_s16le", 44100, 1);
    const std::vector<std::int16_t> none(100, 0);
    TS16Samples noRate{.Data = none.data(), .Samples = 100, .Channels = 1, .SampleRate = 0};
    EXPECT_EQ(test::ErrorOf([&] { output_->Push(noRate, 0, atStart_); }),
              "Can not resample 1 channels @ 0 Hz to 1 channels @ 44100 Hz");
    TS16Samples noChannels{.Samples = 100, .Channels = 0, .SampleRate = 44100};
    EXPECT_EQ(test::ErrorOf([&] { output_->Push(noChannels, 0, atStart_); }),
              "Can not resample 0 channels @ 44100 Hz to 1 channels @ 44100 Hz");
}

TEST_F(AudioOutputTest, ReportsAnEncoderThatRefusesFrames) {
    Open("mp2", 44100, 2);
    avcodec_send_frame(encoder_.get(), nullptr);  // the encoder takes nothing more
    EXPECT_EQ(test::ErrorOf([&] { PushTone(AV_SAMPLE_FMT_S16, 44100, 2, 2000, 0); }),
              "Audio encoding failed");
}

TEST_F(AudioOutputTest, WarnsOfTheS16StepOnlyForOtherDecoderFormats) {
    test::TLogCapture logged;
    const test::TLogged warning{llVerbose, "Warning, using s16 intermediate sample format for resampling"};
    Open("pcm_s16le", 44100, 1);
    PushTone(AV_SAMPLE_FMT_FLTP, 48000, 1, 1000, 0);
    PushTone(AV_SAMPLE_FMT_FLTP, 48000, 1, 1000, 1000);
    EXPECT_EQ(logged.Messages(), std::vector{warning});

    logged.Clear();
    Open("pcm_s16le", 44100, 1);
    PushTone(AV_SAMPLE_FMT_S16, 48000, 1, 1000, 0);
    EXPECT_TRUE(logged.Messages().empty());
}

class EncoderNameTest : public AudioOutputTest, public ::testing::WithParamInterface<const char*> {};

// Every audio encoder name the profiles use, legacy ones through the substitution table, turns a
// second of 48 kHz stereo into a stream that decodes to about that second of tone.
TEST_P(EncoderNameTest, EncodesADecodableSecond) {
    const std::string name = CurrentEncoderName(GetParam());
    const bool amr = name == "libopencore_amrnb";
    const int rate = amr ? 8000 : 44100;
    Open(name, rate, amr ? 1 : 2);
    for (int i = 0; i < 48; ++i)
        PushTone(AV_SAMPLE_FMT_FLTP, 48000, 2, 1000, i * 1000);
    output_->Drain();

    const test::TDecoded decoded = test::DecodeAll(encoder_.get(), Packets());
    // Vorbis reports frames of 64 samples but codes blocks of up to 2048.
    const int frame = std::max(encoder_->frame_size, 2048);
    EXPECT_GE(decoded.Samples, rate - frame);
    EXPECT_LE(decoded.Samples, rate + encoder_->initial_padding + 2 * frame);
    EXPECT_GT(decoded.Rms, 0.1);
    EXPECT_EQ(output_->AudioBytes(), [&] {
        std::int64_t bytes = 0;
        for (const TPacketRecord& packet : Packets())
            bytes += packet.Data.size();
        return bytes;
    }());
}

INSTANTIATE_TEST_SUITE_P(ProfileEncoders, EncoderNameTest,
                         ::testing::Values("libfaac", "libflac", "vorbis", "libamr_nb", "libopencore_amrnb",
                                           "libmp3lame", "ac3", "mp2", "wmav1", "wmav2", "pcm_s16le",
                                           "pcm_u16le", "pcm_mulaw", "pcm_alaw", "adpcm_ms", "adpcm_ima_wav"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zarvex
