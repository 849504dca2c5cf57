// Every container and codec pair the profiles offer: a short clip with sound converts, and the file
// reads back with the codecs, picture size, sound parameters and length asked for. Codec names are
// the ones the profiles store, legacy names included (libfaac, libflac, vorbis).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "media_reading.h"

#include "output_probe.h"
#include "run_test_support.h"

namespace zarvex::test {
namespace {

using TOptions = std::vector<std::pair<std::string, std::string>>;

struct TContainerCase {
    std::string Name;  // the test's name
    std::string File;  // output file name: its extension picks the container unless "f" does
    // Applied in order; "target" goes through the task's ApplyTarget.
    TOptions Options;
    // Expected. An empty video codec: an output with sound only.
    std::string VideoCodec;
    int Width = 0;
    int Height = 0;
    std::string AudioCodec;
    int SampleRate = 0;
    int Channels = 0;
    // Seconds of sound the output may lack at its end, where the codec or container loses them.
    double MayLack = 0;
};

void PrintTo(const TContainerCase& c, std::ostream* out) {
    *out << c.Name;
}

// The source: 1 s of 320x240 at 25 fps and 44.1 kHz stereo, both with exact lengths (MJPEG codes
// every picture, PCM every sample), so that any loss or excess in a conversion shows.
struct TSource {
    TSource() {
        testmedia::LoadEngineLibraries();
        testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();
        media.Seconds = 1.0;
        media.Video->Codec = "mjpeg";
        media.Audio[0].Channels = 2;
        media.Audio[0].Codec = "pcm_s16le";
        Path = testmedia::MakeMedia(media, Folder.Path("source.mkv"));
        Probed = ProbeBack(Path);
    }
    testmedia::TTempFolder Folder;
    std::string Path;
    TProbedFile Probed;
};

const TSource& Source() {
    static const TSource source;
    return source;
}

// The longest start an audio encoder primes its output with: a WMA frame (samples).
constexpr double kLongestPriming = 2048;

class ContainerTest : public testing::TestWithParam<TContainerCase> {
protected:
    static void SetUpTestSuite() { Source(); }
    testmedia::TTempFolder folder_;
};

TEST_P(ContainerTest, ConvertsAndReadsBack) {
    const TContainerCase& c = GetParam();
    const std::string output = folder_.Path(c.File);
    TCustomFFmpeg task;
    TLogCapture log(&task);
    Prepare(task, {Source().Path, c.Options, output});
    ASSERT_EQ(RunTask(task), "");
    EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());

    const TProbedFile& source = Source().Probed;
    const TProbedFile probed = ProbeBack(output);
    EXPECT_EQ(probed.VideoCodec, c.VideoCodec);
    if (!c.VideoCodec.empty()) {
        EXPECT_EQ(probed.Width, c.Width);
        EXPECT_EQ(probed.Height, c.Height);
        // Frames are dropped or repeated only to follow a change of frame rate, and where the
        // container cannot mark the sound encoder's priming (at most a WMA frame), to fill the whole
        // frames the file then starts with.
        const double frame = 1 / probed.FrameRate;
        const double start = std::ceil(kLongestPriming / probed.SampleRate / frame) * frame;
        EXPECT_GE(probed.VideoSeconds(), source.VideoSeconds() - frame - 1e-6)
            << probed.VideoFrames << " frames at " << probed.FrameRate << " fps";
        EXPECT_LE(probed.VideoSeconds(), source.VideoSeconds() + frame + start + 1e-6)
            << probed.VideoFrames << " frames at " << probed.FrameRate << " fps";
    }
    EXPECT_EQ(probed.AudioCodec, c.AudioCodec);
    EXPECT_EQ(probed.SampleRate, c.SampleRate);
    EXPECT_EQ(probed.Channels, c.Channels);
    // No sample may be lost (0.5 ms: the source's Matroska time stamps are whole milliseconds, and
    // "async" 0 follows them). The output may be longer by the padding of its last frame and, where
    // the container cannot tell the decoder to skip it, the encoder's start delay: at most a frame
    // of 2048 samples (WMA frames, Vorbis long blocks) plus LAME's 1105 samples of delay.
    constexpr double kFrameAndDelay = 2048 + 1105;
    const double lack = c.MayLack + 0.0005;
    EXPECT_GE(probed.AudioSeconds(), source.AudioSeconds() - lack) << probed.AudioSamples << " samples";
    EXPECT_LE(probed.AudioSeconds(), source.AudioSeconds() + kFrameAndDelay / probed.SampleRate)
        << probed.AudioSamples << " samples";
}

// What some outputs lack at their end. The WMA encoder holds its last frame (2048 samples) back and
// cannot be flushed. Ogg ends a libvorbis stream up to a short block (256 samples) early. DV
// carries sound inside the pictures, so it ends with the last one: the 25 fps source gives 29 NTSC
// pictures, not 30.
constexpr double kWmaFrame = 2048;
constexpr double kVorbisShortBlock = 256;
constexpr double kNtscPicture = 1001.0 / 30000;

TOptions Sound(const std::string& codec, const std::string& rate, const std::string& channels) {
    return {{"acodec", codec}, {"ar", rate}, {"ac", channels}};
}

TOptions operator+(TOptions first, const TOptions& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const TOptions kX264 = {{"vcodec", "libx264"}, {"vpre", "libx264-mp4"}};
const TOptions kMpeg4 = {{"vcodec", "mpeg4"}};
const TOptions kNoVideo = {{"vn", "1"}};

// clang-format off
const TContainerCase kCases[] = {
    // Video with sound.
    {"Mp4H264Aac", "x264.mp4", TOptions{{"f", "mp4"}} + kX264 + Sound("libfaac", "44100", "2"),
     "h264", 320, 240, "aac", 44100, 2},
    {"Mp4Mpeg4Aac", "mpeg4.mp4", kMpeg4 + Sound("libfaac", "48000", "2"),
     "mpeg4", 320, 240, "aac", 48000, 2},
    {"AviMpeg4Mp3", "mpeg4.avi", TOptions{{"f", "avi"}} + kMpeg4 + Sound("libmp3lame", "44100", "2"),
     "mpeg4", 320, 240, "mp3", 44100, 2},
    {"AviXvidMp3", "xvid.avi", TOptions{{"f", "avi"}, {"vcodec", "libxvid"}} + Sound("libmp3lame", "48000", "1"),
     "mpeg4", 320, 240, "mp3", 48000, 1},
    {"WmvWmv2Wmav2", "wmv2.wmv", TOptions{{"f", "asf"}, {"vcodec", "wmv2"}} + Sound("wmav2", "44100", "2"),
     "wmv2", 320, 240, "wmav2", 44100, 2, kWmaFrame / 44100},
    {"MovH264Aac", "x264.mov", TOptions{{"f", "mov"}} + kX264 + Sound("libfaac", "44100", "2"),
     "h264", 320, 240, "aac", 44100, 2},
    {"MovMjpegPcm", "mjpeg.mov", TOptions{{"f", "mov"}, {"vcodec", "mjpeg"}} + Sound("pcm_s16le", "22050", "1"),
     "mjpeg", 320, 240, "pcm_s16le", 22050, 1},
    // Flash takes MP3 only at 44100, 22050 and 11025 Hz.
    {"FlvFlvMp3", "flv.flv", TOptions{{"f", "flv"}, {"vcodec", "flv"}} + Sound("libmp3lame", "22050", "2"),
     "flv1", 320, 240, "mp3", 22050, 2},
    // H.263 takes only its standard sizes; AMR-NB only 8 kHz mono at its own bit rates.
    {"ThreeGpH263AmrNb", "h263.3gp",
     TOptions{{"f", "3gp"}, {"vcodec", "h263"}, {"s", "176x144"}, {"ab", "12200"}} +
         Sound("libopencore_amrnb", "8000", "1"),
     "h263", 176, 144, "amr_nb", 8000, 1},
    {"MkvH264Vorbis", "x264.mkv", TOptions{{"f", "matroska"}} + kX264 + Sound("vorbis", "44100", "2"),
     "h264", 320, 240, "vorbis", 44100, 2},
    {"MkvMpeg4Flac", "flac.mkv", TOptions{{"f", "matroska"}} + kMpeg4 + Sound("libflac", "48000", "2"),
     "mpeg4", 320, 240, "flac", 48000, 2},
    // Disc and DV targets bring their own container, codecs, sizes, rates and sound.
    {"PalDvd", "dvd.mpg", {{"target", "pal-dvd"}}, "mpeg2video", 720, 576, "ac3", 48000, 2},
    {"NtscSvcd", "svcd.mpg", {{"target", "ntsc-svcd"}}, "mpeg2video", 480, 480, "mp2", 44100, 2},
    {"PalVcd", "vcd.mpg", {{"target", "pal-vcd"}}, "mpeg1video", 352, 288, "mp2", 44100, 2},
    {"NtscDv", "ntsc.dv", {{"target", "ntsc-dv"}}, "dvvideo", 720, 480, "pcm_s16le", 48000, 2, kNtscPicture},
    {"PalDv", "pal.dv",
     TOptions{{"f", "dv"}, {"vcodec", "dvvideo"}, {"s", "720x576"}, {"r", "25"}} + Sound("pcm_s16le", "48000", "2"),
     "dvvideo", 720, 576, "pcm_s16le", 48000, 2},
    // Sound only.
    {"Mp3", "tone.mp3", kNoVideo + Sound("libmp3lame", "44100", "2"), "", 0, 0, "mp3", 44100, 2},
    {"AdtsAac", "tone.aac", kNoVideo + TOptions{{"f", "adts"}} + Sound("libfaac", "48000", "2"),
     "", 0, 0, "aac", 48000, 2},
    {"M4a", "tone.m4a", kNoVideo + TOptions{{"f", "mp4"}} + Sound("libfaac", "22050", "1"),
     "", 0, 0, "aac", 22050, 1},
    {"Wma", "tone.wma", kNoVideo + TOptions{{"f", "asf"}} + Sound("wmav2", "32000", "2"),
     "", 0, 0, "wmav2", 32000, 2, kWmaFrame / 32000},
    {"Wav", "tone.wav", kNoVideo + Sound("pcm_s16le", "11025", "1"), "", 0, 0, "pcm_s16le", 11025, 1},
    {"OggVorbis", "tone.ogg", kNoVideo + TOptions{{"f", "ogg"}} + Sound("vorbis", "44100", "2"),
     "", 0, 0, "vorbis", 44100, 2, kVorbisShortBlock / 44100},
    {"Ac3", "tone.ac3", kNoVideo + TOptions{{"f", "ac3"}} + Sound("ac3", "48000", "2"), "", 0, 0, "ac3", 48000, 2},
    {"Flac", "tone.flac", kNoVideo + Sound("libflac", "48000", "1"), "", 0, 0, "flac", 48000, 1},
    {"Mp2", "tone.mp2", kNoVideo + Sound("mp2", "44100", "2"), "", 0, 0, "mp2", 44100, 2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Profiles, ContainerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TContainerCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zarvex::test
