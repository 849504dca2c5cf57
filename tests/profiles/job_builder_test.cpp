/*
 * Exercises BuildJob, which turns one file row, the stored profile choices and the probed source
 * into a TJob of engine input and output options. Each test starts from the fixture's 640x360 MP4
 * source and MPEG-4 choices, changes a few fields and calls Build, mostly through case tables run
 * under SCOPED_TRACE. The scripted message box records every question BuildJob asks, so tests
 * check both the options set and whether a box appeared. Whole records are compared against the
 * initialised ones plus the expected changes, so every untouched field must keep its initialised
 * value.
 */
#include "profiles/job_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/message_box.h"
#include "job_test_support.h"
#include "profiles/frame_geometry.h"

namespace zarvex {
namespace {

// The path is expected back unchanged in both TJob::OutputFile and TOutputOptions::FileName,
// parentheses included.
constexpr const char* kOutput = "/out/clip_(new).mp4";
// Compared character for character with the box text, including the missing space after the full
// stop.
constexpr const char* kSizeQuestion = "Error output Video Size.Use the default size 320x240?";

// A 640x360 MP4 source, an MPEG-4 profile with every choice stored, and a row without edits.
class BuildJobTest : public ::testing::Test {
protected:
    // Choices are strings as a settings section stores them, and the row's SourceFile is copied
    // from the source so both name the same file. The source's last field, 900000, is the bit rate
    // that "as source" and unreadable video bit rates fall back to in
    // VideoBitRateAndFrameRateTexts.
    BuildJobTest() {
        source_ = {"/in/clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 1, 640, 360, 900000};
        choices_.Format = "mp4";
        choices_.FileExt = "mp4";
        choices_.VideoEncoder = "mpeg4";
        choices_.VideoSize = "320x240";
        choices_.VideoBitRate = "768";
        choices_.FrameRate = "25";
        choices_.Zoom = "full";
        choices_.AudioEncoder = "libfaac";
        choices_.AudioBitRate = "128";
        choices_.SampleRate = "44100";
        choices_.Channel = "2";
        choices_.Volume = "256";
        row_.SourceFile = source_.FileName;
        row_.ZoomMode = "full";
    }

    // Every call shares messages_, so boxes pile up across calls within one test; tests that
    // script answers or need a per-case count make their own TScriptedMessageBox.
    TJob Build() { return BuildJob(row_, choices_, source_, kOutput, messages_); }

    TSourceMedia source_;
    TProfileChoices choices_;
    TlvFilesRecord row_;
    TScriptedMessageBox messages_;
};

TEST_F(BuildJobTest, VideoJobCarriesEveryChoice) {
    const TJob job = Build();

    // The expected records start from the initialised ones, so only BuildJob's changes are listed:
    // kilobit texts become bits (768 to 768000, 128 to 128000) and the 320x240 size gives aspect
    // 320:240 under the fixture's full zoom.
    TInputOptions input = FreshInput();
    input.FileName = "/in/clip.mp4";
    input.FileFormat = "mov,mp4,m4a,3gp,3g2,mj2";
    input.StartTime = 0;
    TOutputOptions output = FreshOutput();
    output.FileName = kOutput;
    output.NewFile = true;
    output.VideoCodec = "mpeg4";
    output.VideoBitrate = 768000;
    output.FrameRate = "25";
    output.FrameSize = "320x240";
    output.AspectRatio = "320:240";
    output.AudioCodec = "libfaac";
    output.AudioChannels = 2;
    output.AudioSampleRate = 44100;
    output.AudioBitrate = 128000;
    EXPECT_EQ(job.OutputFile, kOutput);
    ExpectSameInput(job.Input, input);
    ExpectSameOutput(job.Output, output);
    // A well-formed size needs no question, so no box is shown.
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(BuildJobTest, ZoomModeDecidesSizeAspectFilterAndCrop) {
    const TCropMargins none{};
    const TCropMargins cropped{20, 10, 20, 10};  // top, left, bottom, right
    const TCropMargins unset{-1, -1, -1, -1};    // no engine crop option
    // Letterbox: 640x360 into 320x240 scales by one half to 320x180 and pads (240-180)/2 = 30 rows
    // on top; 176x144 scales to height 240, giving width 176*240/144 = 293.3, kept as the even 292
    // and padded (320-292)/2 = 14 columns. With margins of 10 left and right and 20 top and
    // bottom, the crop step keeps 620x320, and the frame size is left empty because the filter
    // chain scales to 320:180 itself.
    const struct {
        const char* Zoom;
        const char* Size;
        TFrameSize Source;
        TCropMargins Crop;
        const char* FrameSize;
        const char* Aspect;
        const char* Filters;
        TCropMargins EngineCrop;
    } cases[] = {
        // clang-format off
        {"lbox", "320x240", {640, 360}, none, "320x180", "320:180", "pad=320:240:0:30", unset},
        {"lbox", "320x240", {640, 360}, cropped, "", "320:180",
         "crop=10:20:620:320,scale=320:180,pad=320:240:0:30", unset},
        {"lbox", "320x240", {176, 144}, none, "292x240", "292:240", "pad=320:240:14:0", unset},
        {"lbox", "as source", {640, 360}, none, "640x360", "640:360", "pad=640:360:0:0", unset},
        {"full", "320x240", {640, 360}, none, "320x240", "320:240", "", unset},
        {"full", "320x240", {640, 360}, cropped, "320x240", "320:240", "", cropped},
        {"full", "320x240", {640, 360}, {4, 0, 0, 0}, "320x240", "320:240", "", {4, 0, 0, 0}},
        {"pan", "320x240", {640, 360}, none, "320x240", "320:240", "", {-1, 80, -1, 80}},
        {"pan", "320x240", {720, 576}, none, "320x240", "320:240", "", {18, -1, 18, -1}},
        {"pan", "320x240", {640, 480}, none, "320x240", "320:240", "", unset},
        {"pan", "320x240", {640, 480}, {60, 0, 60, 0}, "320x240", "320:240", "", {60, 80, 60, 80}},
        {"center", "320x240", {640, 360}, cropped, "", "", "", unset},
        {"", "320x240", {640, 360}, none, "", "", "", unset},
        // clang-format on
    };
    // Pan and scan crops the source to the target's shape: 640x360 needs width 360*4/3 = 480, so
    // 80 columns go from each side; 720x576 needs height 720*3/4 = 540, so 18 rows go; 640x480
    // already fits and stays unset. User margins of 60 top and bottom leave 640x360, which again
    // loses 80 per side. Full screen hands user margins to the engine crop unchanged, and a zoom
    // of "center" or "" sets none of the four outputs.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Zoom) + " " + c.Size + " from " + std::to_string(c.Source.Width) + "x" +
                     std::to_string(c.Source.Height));
        // Each pass overwrites every field the table varies, so no case inherits the previous
        // case's crop, zoom or size.
        row_.ZoomMode = c.Zoom;
        row_.CropTop = c.Crop.Top;
        row_.CropLeft = c.Crop.Left;
        row_.CropBottom = c.Crop.Bottom;
        row_.CropRight = c.Crop.Right;
        choices_.VideoSize = c.Size;
        source_.Width = c.Source.Width;
        source_.Height = c.Source.Height;
        const TOutputOptions out = Build().Output;
        EXPECT_EQ(out.FrameSize, c.FrameSize);
        EXPECT_EQ(out.AspectRatio, c.Aspect);
        EXPECT_EQ(out.VideoFilters, c.Filters);
        // Parenthesised so the macro takes the braced initialiser, commas and all, as a single
        // argument.
        EXPECT_EQ((TCropMargins{out.CropTop, out.CropLeft, out.CropBottom, out.CropRight}), c.EngineCrop);
    }
}

TEST_F(BuildJobTest, InvalidSizeAsksForTheDefaultSize) {
    // Each malformed size asks once; Yes takes the default 320x240 and No falls back to the
    // source's 640x360. Under H.263, Yes gives 352x288, the same size that
    // H263SizesSnapOnlyForTheH263Encoder expects for 320x240.
    const struct {
        const char* Size;
        const char* Encoder;
        TMsgResult Answer;
        const char* FrameSize;
    } cases[] = {
        {"352x", "mpeg4", TMsgResult::Yes, "320x240"},
        {"352x", "mpeg4", TMsgResult::No, "640x360"},
        {"x288", "mpeg4", TMsgResult::Yes, "320x240"},
        {"320", "mpeg4", TMsgResult::No, "640x360"},
        {"0x240", "mpeg4", TMsgResult::Yes, "320x240"},
        {"-320x240", "mpeg4", TMsgResult::No, "640x360"},
        // A missing "paraVideoSize" reads "null".
        {nullptr, "mpeg4", TMsgResult::Yes, "320x240"},
        // The H.263 encoder cannot take 320x240 either.
        {"352x", "h263", TMsgResult::Yes, "352x288"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size ? c.Size : "(missing)");
        // A box per case, so the single-box assertion is not disturbed by earlier cases and the
        // scripted answer applies to this build only.
        TScriptedMessageBox messages;
        messages.Answer(c.Answer);
        // A null entry resets the optional, modelling a setting that was never stored.
        choices_.VideoSize = c.Size ? std::optional<std::string>(c.Size) : std::nullopt;
        choices_.VideoEncoder = c.Encoder;
        EXPECT_EQ(BuildJob(row_, choices_, source_, kOutput, messages).Output.FrameSize, c.FrameSize);
        // ASSERT ends the case before Boxes()[0] could index an empty list.
        ASSERT_EQ(messages.Boxes().size(), 1u);
        const TScriptedMessageBox::Shown& box = messages.Boxes()[0];
        EXPECT_EQ(box.Title, "Warning");
        EXPECT_EQ(box.Text, kSizeQuestion);
        EXPECT_EQ(box.Icon, TMsgIcon::Question);
        EXPECT_EQ(box.Buttons, TMsgButtons::YesNo);
    }
}

TEST_F(BuildJobTest, H263SizesSnapOnlyForTheH263Encoder) {
    // Only the exact encoder name h263 snaps: 480x360 becomes 704x576 and 320x240 becomes 352x288,
    // while 176x144, 160x100 and the source size stay as they are; h263p and mpeg4 keep the chosen
    // size.
    const struct {
        const char* Encoder;
        const char* Size;
        const char* FrameSize;
    } cases[] = {
        {"h263", "480x360", "704x576"},  {"h263", "320x240", "352x288"},   {"h263", "176x144", "176x144"},
        {"h263", "160x100", "160x100"},  {"h263", "as source", "640x360"}, {"h263p", "320x240", "320x240"},
        {"mpeg4", "480x360", "480x360"},
    };
    for (const auto& c : cases) {
        choices_.VideoEncoder = c.Encoder;
        choices_.VideoSize = c.Size;
        EXPECT_EQ(Build().Output.FrameSize, c.FrameSize) << c.Encoder << " " << c.Size;
    }
    // Snapping asks nothing, so the shared box list stays empty over all seven builds.
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(BuildJobTest, DiscTargetsSetTypeNormAndAspect) {
    // Disc type and norm come from the format name whatever its case. The aspect follows the size:
    // 720 wide at NTSC 480 or PAL 576 lines is 16:9, while 704x480, a PAL disc at 720x480 and
    // every VCD and SVCD case are 4:3. mpeg2video under a non-disc format gives Dvd with the Auto
    // norm and no aspect.
    const struct {
        const char* Format;
        const char* Size;
        const char* Encoder;
        TTarget Target;
        TTargetNorm Norm;
        const char* Aspect;
    } cases[] = {
        {"ntsc-dvd", "720x480", "mpeg2video", TTarget::Dvd, TTargetNorm::Ntsc, "16:9"},
        {"ntsc-dvd", "704x480", "mpeg2video", TTarget::Dvd, TTargetNorm::Ntsc, "4:3"},
        {"PAL-DVD", "720x576", "mpeg2video", TTarget::Dvd, TTargetNorm::Pal, "16:9"},
        {"pal-dvd", "720x480", "mpeg2video", TTarget::Dvd, TTargetNorm::Pal, "4:3"},
        {"ntsc-vcd", "352x240", "mpeg1video", TTarget::Vcd, TTargetNorm::Ntsc, "4:3"},
        {"pal-vcd", "352x288", "mpeg1video", TTarget::Vcd, TTargetNorm::Pal, "4:3"},
        {"ntsc-svcd", "480x480", "mpeg2video", TTarget::Svcd, TTargetNorm::Ntsc, "4:3"},
        {"pal-svcd", "480x576", "mpeg1video", TTarget::Svcd, TTargetNorm::Pal, "4:3"},
        // The MPEG-2 encoder makes a DVD of a profile that names no disc; the norm is left to the engine.
        {"mpeg", "720x576", "mpeg2video", TTarget::Dvd, TTargetNorm::Auto, ""},
        {"mp4", "720x480", "mpeg4", TTarget::None, TTargetNorm::Auto, ""},
    };
    row_.ZoomMode = "keep";  // no later aspect
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        choices_.Format = c.Format;
        choices_.VideoSize = c.Size;
        choices_.VideoEncoder = c.Encoder;
        const TOutputOptions out = Build().Output;
        EXPECT_EQ(out.Target, c.Target);
        EXPECT_EQ(out.TargetNorm, c.Norm);
        EXPECT_EQ(out.AspectRatio, c.Aspect);
        EXPECT_EQ(out.FileFormat, "") << "the target chooses the container";
    }

    // The picture fit sets its own aspect.
    choices_.Format = "ntsc-dvd";
    // With full zoom the fit's own aspect, 720:480 from the frame size, replaces the disc's 16:9.
    choices_.VideoSize = "720x480";
    row_.ZoomMode = "full";
    EXPECT_EQ(Build().Output.AspectRatio, "720:480");
}

TEST_F(BuildJobTest, VideoEncoderDecidesCodecPresetAndFormatTheContainer) {
    // For libx264 the preset follows the format, case-insensitively: PSP, ipod and Ps3 get their
    // own presets and any other format gets libx264-mp4. The container is passed on for some
    // formats only; mp4, asf, Ps3 and matroska leave it empty. Codec names are matched with case,
    // so MPEG4 is dropped just like flv, wmv3, mov and 3g2.
    const struct {
        const char* Encoder;
        const char* Format;
        const char* Codec;
        const char* Preset;
        const char* Container;
    } cases[] = {
        {"mpeg4", "mp4", "mpeg4", "", ""},
        {"libx264", "PSP", "libx264", "libx264-psp", "PSP"},
        {"libx264", "ipod", "libx264", "libx264-ipod", "ipod"},
        {"libx264", "Ps3", "libx264", "libx264-ps3", ""},
        {"libx264", "matroska", "libx264", "libx264-mp4", ""},
        {"h263", "3gp", "h263", "", "3gp"},
        {"wmv2", "asf", "wmv2", "", ""},
        {"libxvid", "AVI", "libxvid", "", "AVI"},
        {"mpeg1video", "vcd", "mpeg1video", "", "vcd"},
        {"mpeg2video", "mpegts", "mpeg2video", "", "mpegts"},
        {"mpeg2video", "vob", "mpeg2video", "", "vob"},
        // Names the engine does not take as codecs leave the codec to the container.
        {"flv", "flv", "", "", "flv"},
        {"wmv3", "asf", "", "", ""},
        {"mov", "mov", "", "", "mov"},
        {"3g2", "3g2", "", "", "3g2"},
        {"MPEG4", "mp4", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Encoder) + " in " + c.Format);
        choices_.VideoEncoder = c.Encoder;
        choices_.Format = c.Format;
        const TOutputOptions out = Build().Output;
        EXPECT_EQ(out.VideoCodec, c.Codec);
        EXPECT_EQ(out.VideoPreset, c.Preset);
        EXPECT_EQ(out.FileFormat, c.Container);
        // Dropping the codec never turns the build into an audio job: video stays enabled and a
        // frame size is still set.
        EXPECT_FALSE(out.DisableVideo);
        EXPECT_NE(out.FrameSize, "") << "still a video job";
    }
}

TEST_F(BuildJobTest, VideoBitRateAndFrameRateTexts) {
    // Whole positive kilobit numbers are multiplied by 1000; "as source" and texts that are not
    // whole numbers take the source's 900000; zero, negative and too-large values give -1, which
    // leaves the option unset. A missing setting uses 512000.
    const struct {
        const char* BitRate;
        int Bits;
    } bitRates[] = {{"768", 768000}, {"as source", 900000}, {"abc", 900000}, {"1.5", 900000},
                    {"0", -1},       {"-64", -1},           {"9999999", -1}};
    for (const auto& c : bitRates) {
        choices_.VideoBitRate = c.BitRate;
        EXPECT_EQ(Build().Output.VideoBitrate, c.Bits) << c.BitRate;
    }
    // reset() empties the optional, which differs from storing an empty string.
    choices_.VideoBitRate.reset();
    EXPECT_EQ(Build().Output.VideoBitrate, 512000) << "missing";

    // A positive number is kept as the rate's text; "as source", 0 and words give an empty rate,
    // and a missing setting gives 29.97.
    const struct {
        const char* Rate;
        const char* Expected;
    } rates[] = {{"29.97", "29.97"}, {"25", "25"}, {"as source", ""}, {"0", ""}, {"fast", ""}};
    for (const auto& c : rates) {
        choices_.FrameRate = c.Rate;
        EXPECT_EQ(Build().Output.FrameRate, c.Expected) << c.Rate;
    }
    choices_.FrameRate.reset();
    EXPECT_EQ(Build().Output.FrameRate, "29.97") << "missing";
}

TEST_F(BuildJobTest, AudioOfAVideoJob) {
    // libamr_nb is renamed to libopencore_amrnb, and a decimal kilobit rate such as 12.2 becomes
    // 12200 bits.
    choices_.AudioEncoder = "libamr_nb";
    choices_.AudioBitRate = "12.2";
    choices_.SampleRate = "8000";
    choices_.Channel = "1";
    choices_.Volume = "512";
    TOutputOptions out = Build().Output;
    EXPECT_EQ(out.AudioCodec, "libopencore_amrnb");
    EXPECT_EQ(out.AudioBitrate, 12200);
    EXPECT_EQ(out.AudioSampleRate, 8000);
    EXPECT_EQ(out.AudioChannels, 1);
    EXPECT_EQ(out.AudioVolume, 512);
    EXPECT_FALSE(out.DisableAudio);

    // A blank encoder turns audio off and sets every audio number to -1, even a volume of 256,
    // while subtitles stay enabled.
    choices_.AudioEncoder = " ";
    choices_.AudioBitRate = "as source";
    choices_.SampleRate = "as source";
    choices_.Channel = "as source";
    choices_.Volume = "256";
    out = Build().Output;
    EXPECT_EQ(out.AudioCodec, "");
    EXPECT_TRUE(out.DisableAudio);
    EXPECT_EQ(out.AudioBitrate, -1);
    EXPECT_EQ(out.AudioSampleRate, -1);
    EXPECT_EQ(out.AudioChannels, -1);
    EXPECT_EQ(out.AudioVolume, -1);
    EXPECT_FALSE(out.DisableSubtitle);

    // A missing encoder disables audio as well, and a zero bit rate still maps to -1.
    choices_.AudioEncoder.reset();
    choices_.AudioBitRate = "0";
    EXPECT_TRUE(Build().Output.DisableAudio) << "no audio encoder: no audio";
    EXPECT_EQ(Build().Output.AudioBitrate, -1);
}

TEST_F(BuildJobTest, AudioOnlyJob) {
    choices_.Format = "mp3";
    choices_.FileExt = "mp3";
    // A blank video encoder makes the job audio-only: the input gets ExtOptions vn=1, video and
    // subtitles are disabled and no video option is set.
    choices_.VideoEncoder = " ";
    choices_.AudioEncoder = "libmp3lame";
    choices_.AudioBitRate = "192";
    choices_.SampleRate = "48000";
    choices_.Channel = "1";
    choices_.Volume = "128";
    const TJob job = Build();

    TInputOptions input = FreshInput();
    input.FileName = "/in/clip.mp4";
    input.FileFormat = "mov,mp4,m4a,3gp,3g2,mj2";
    input.StartTime = 0;
    input.ExtOptions = "vn=1";
    TOutputOptions output = FreshOutput();
    output.FileName = kOutput;
    output.NewFile = true;
    output.AudioCodec = "libmp3lame";
    output.AudioBitrate = 192000;
    output.AudioSampleRate = 48000;
    output.AudioChannels = 1;
    // 128 is passed on as stored, unlike the 256 in VideoJobCarriesEveryChoice, which leaves the
    // initialised value.
    output.AudioVolume = 128;
    output.DisableVideo = true;
    output.DisableSubtitle = true;
    ExpectSameInput(job.Input, input);
    ExpectSameOutput(job.Output, output);
    EXPECT_TRUE(messages_.Boxes().empty()) << "an audio job has no frame size to ask about";
}

TEST_F(BuildJobTest, AudioOnlyJobDefaultsAndRefusals) {
    choices_ = {};  // an audio job when nothing names a video encoder
    TOutputOptions out = Build().Output;
    EXPECT_EQ(out.AudioCodec, "libfaac");
    EXPECT_EQ(out.AudioBitrate, 128000);
    EXPECT_EQ(out.AudioSampleRate, 44100);
    EXPECT_EQ(out.AudioChannels, 2);
    EXPECT_EQ(out.AudioVolume, -1) << "a missing volume leaves the sound as it is";
    EXPECT_TRUE(out.DisableVideo);

    // "as source", zero and empty texts all map to -1 for the sample rate and channel count, just
    // as for the bit rates.
    choices_.AudioEncoder = "libamr_nb";
    choices_.AudioBitRate = "as source";
    choices_.SampleRate = "0";
    choices_.Channel = "as source";
    out = Build().Output;
    EXPECT_EQ(out.AudioCodec, "libopencore_amrnb");
    EXPECT_EQ(out.AudioBitrate, -1);
    EXPECT_EQ(out.AudioSampleRate, -1);
    EXPECT_EQ(out.AudioChannels, -1);

    choices_.Channel = "0";
    choices_.AudioBitRate = "";
    out = Build().Output;
    EXPECT_EQ(out.AudioChannels, -1);
    EXPECT_EQ(out.AudioBitrate, -1);
}

TEST_F(BuildJobTest, VolumeThatIsNoNumberStopsTheJob) {
    // Where bit rates and rates fall back to a default, a volume that is not a number throws
    // std::invalid_argument instead, for a video job and an audio-only one alike.
    choices_.Volume = "3";
    EXPECT_EQ(Build().Output.AudioVolume, 3) << "a stored value is taken as it is";
    choices_.Volume = "loud";
    EXPECT_THROW(Build(), std::invalid_argument);
    choices_.VideoEncoder = "";
    EXPECT_THROW(Build(), std::invalid_argument);
}

TEST_F(BuildJobTest, SourceWithoutVideoGetsOnlyItsAudioSettings) {
    // The third source field is 0 and size and bit rate are -1. The encoder name still reaches
    // VideoCodec, but video is disabled, the remaining video fields and the container stay empty,
    // and the malformed size asks nothing.
    source_ = {"/in/tone.wav", "wav", 0, -1, -1, -1};
    choices_.Format = "avi";
    choices_.VideoSize = "352x";  // would ask
    const TOutputOptions out = Build().Output;
    EXPECT_TRUE(out.DisableVideo);
    EXPECT_EQ(out.VideoCodec, "mpeg4");
    EXPECT_EQ(out.VideoBitrate, -1);
    EXPECT_EQ(out.FrameRate, "");
    EXPECT_EQ(out.FileFormat, "");
    EXPECT_EQ(out.FrameSize, "");
    EXPECT_EQ(out.VideoFilters, "");
    EXPECT_EQ(out.AudioCodec, "libfaac");
    EXPECT_EQ(out.AudioBitrate, 128000);
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(BuildJobTest, TrimBecomesStartAndDuration) {
    // A zero start gives input start 0, and a zero end gives no recording time; -1 leaves both
    // unset. TrimEnd becomes the recording time as it stands, so 5000000 and 3000000 give
    // RecordingTime 3000000, and the output start stays unset in every case.
    const struct {
        std::int64_t TrimStart, TrimEnd;
        std::int64_t StartTime, RecordingTime;
    } cases[] = {
        {0, 0, 0, NoTimeValue},
        {5000000, 3000000, 5000000, 3000000},
        {-1, -1, NoTimeValue, NoTimeValue},
    };
    for (const auto& c : cases) {
        row_.TrimStart = c.TrimStart;
        row_.TrimEnd = c.TrimEnd;
        // Each trim runs once as a video job and once as an audio-only job, with the same
        // expectations.
        for (const char* encoder : {"mpeg4", ""}) {
            choices_.VideoEncoder = encoder;
            const TJob job = Build();
            EXPECT_EQ(job.Input.StartTime, c.StartTime) << c.TrimStart << " " << encoder;
            EXPECT_EQ(job.Output.StartTime, NoTimeValue);
            EXPECT_EQ(job.Output.RecordingTime, c.RecordingTime) << c.TrimEnd << " " << encoder;
        }
    }
}

TEST_F(BuildJobTest, EffectsAndWatermarksNeedTheFrameHook) {
    // A row without edits needs no frame hook.
    EXPECT_FALSE(Build().Output.CustomHook);
    const std::function<void(TlvFilesRecord&)> edits[] = {
        [](TlvFilesRecord& row) { row.Brightness = 200; },
        [](TlvFilesRecord& row) { row.Contrast = 10; },
        [](TlvFilesRecord& row) { row.Saturation = 0; },
        [](TlvFilesRecord& row) { row.Exposure = -5; },
        [](TlvFilesRecord& row) { row.MarkText = "Zarvex"; },
        [](TlvFilesRecord& row) { row.MarkImage = "/logo.png"; },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        // Each edit works on its own copy of the row, so every case tests a single change; any one
        // of the six turns CustomHook on.
        TlvFilesRecord row = row_;
        edits[i](row);
        EXPECT_TRUE(BuildJob(row, choices_, source_, kOutput, messages_).Output.CustomHook) << "edit " << i;
    }
}

}  // namespace
}  // namespace zarvex
