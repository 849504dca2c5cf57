#pragma once

// Synthetic media for tests, written at test time with the libraries' encoders and muxers.
//
//   TTempFolder folder;
//   const std::string file = MakeBarsAndTone(folder.Path("bars.mp4"));
//
// Every file is deterministic (bit-exact encoders and muxers). The container comes from the file
// name's extension unless TMediaDescription::Format names a muxer. The picture is eight vertical colour
// bars that move one bar to the left every second (BarColour tells the colour of any bar at any
// second); the sound is a sine tone at half of full scale, the same on every channel. Video is
// encoded without B-frames, with a key frame every N frames, N the frame rate rounded (25 at 25 fps).
//
// Default encoders: video mpeg2video in MPEG-TS, mpeg4 elsewhere; audio the container's own
// default (aac in MP4/MOV, mp2 in MPEG-TS, libmp3lame in MP3 and AVI, pcm_s16le in WAV,
// libvorbis in Matroska). Audio that the encoder can only take in whole frames (mp2, mp3) runs to
// the end of its last frame, up to 1152 samples past the duration.
//
// TPattern::BarsAndGrain adds grain to the bars: each pixel of each picture moves by up to +-32 at
// random (the same on every run), so that every picture costs an encoder and a decoder real work,
// as camera footage does; the bars' colours still read back from the mean of a few pixels.
//
// The flash-and-beep pattern (TPattern::FlashAndBeep) replaces the bars with black pictures and the
// tone with silence, except that at each of FlashSeconds a white picture and a 1 kHz beep at half
// of full scale start together and last FlashLength: a clip to measure sound against picture.
//
// Failures throw std::runtime_error naming the file and the step that failed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarvex::testmedia {

using TTags = std::vector<std::pair<std::string, std::string>>;

enum class TPattern { BarsAndTone, BarsAndGrain, FlashAndBeep };

inline constexpr double FlashSeconds[] = {1.0, 3.0, 5.0};
inline constexpr double FlashLength = 0.2;
inline constexpr double BeepHz = 1000.0;

struct TVideoDescription {
    int Width = 320;
    int Height = 240;
    int FrameRateNum = 25;
    int FrameRateDen = 1;
    // 0:1 leaves the sample aspect unset (the encoders then write square pixels).
    int SampleAspectNum = 0;
    int SampleAspectDen = 1;
    std::string Codec;     // encoder name; empty: see the defaults above
    std::string Language;  // "language" tag of the stream; empty: none
    TPattern Pattern = TPattern::BarsAndTone;
    // How far a player turns the pictures clockwise to show them (a phone's "rotate" tag, written
    // as the stream's display matrix): 0, 90, 180 or 270.
    int Rotation = 0;
    double KeyFrameSeconds = 1.0;  // a key frame this often
    std::int64_t BitRate = 400'000;
    TTags CodecOptions;  // private encoder options ("preset", "x264-params", ...); one not taken is an error
};

struct TAudioDescription {
    int SampleRate = 44100;
    int Channels = 1;
    double ToneHz = 440.0;
    std::string Codec;  // encoder name; empty: the container's default
    std::string Language;
    // Time of the first sample: the sound starts this late and still ends with the file.
    double StartSeconds = 0.0;
    TPattern Pattern = TPattern::BarsAndTone;  // FlashAndBeep ignores ToneHz
};

// A bitmap subtitle: an opaque box of one colour shown from Start to End (seconds), encoded as DVD
// subtitles (use Matroska), placed in the picture's coordinates.
struct TBoxSubtitleDescription {
    double Start = 0.2;
    double End = 0.8;
    int Left = 250;
    int Top = 100;
    int Width = 60;
    int Height = 40;
    std::uint32_t Colour = 0xffffff;  // 0xRRGGBB
};

// One MPEG-TS program (service); the muxer writes Provider and Name into the service table.
struct TProgramDescription {
    int Id = 1;
    std::string Provider;
    std::string Name;
    std::vector<int> Streams;  // file stream indexes: the video stream first, then the audio streams
};

struct TMediaDescription {
    std::string Format;  // muxer short name ("mp4", "mpegts", ...); empty: from the file name
    double Seconds = 2.0;
    std::optional<TVideoDescription> Video;
    std::vector<TAudioDescription> Audio;
    // A 64x48 PNG picture of the bars added as an attached picture (cover art), after the other streams.
    bool CoverArt = false;
    // A subtitle stream with this box, after the other streams (and the cover); needs the video.
    std::optional<TBoxSubtitleDescription> BoxSubtitle;
    TTags Metadata;  // file-level tags, written in this order
    std::vector<TProgramDescription> Programs;
    // Every packet at or after JumpAtSeconds gets JumpSeconds added to its time stamps.
    double JumpAtSeconds = 0.0;
    double JumpSeconds = 0.0;
    TTags MuxerOptions;  // private muxer options; one the muxer does not take is an error
};

// Writes the file and returns its path.
std::string MakeMedia(const TMediaDescription& media, const std::string& path);

// The descriptions behind the named makers, to adjust before MakeMedia.
// 2 s of 320x240 at 25 fps (50 frames) and a 440 Hz tone at 44100 Hz mono.
TMediaDescription BarsAndToneDescription();
// The same 2 s of picture, no sound.
TMediaDescription VideoOnlyDescription();
// The same 2 s of 440 Hz tone at 44100 Hz mono, no picture.
TMediaDescription AudioOnlyDescription();
// 6 s of the flash-and-beep pattern: 320x240 at 25 fps and 44100 Hz mono.
TMediaDescription FlashAndBeepDescription();

// Named files. The container follows the extension of the path given.
std::string MakeBarsAndTone(const std::string& path);
std::string MakeVideoOnly(const std::string& path);
// Use a .wav (pcm_s16le) or .mp3 (libmp3lame, 64 kb/s) name.
std::string MakeAudioOnly(const std::string& path);
// Bars and a 440 Hz tone at 48000 Hz stereo, 2 s.
std::string MakeStereo48k(const std::string& path);
// 1 s of 720x576 at 25 fps with sample aspect 16:15 (display aspect 4:3), and the tone.
std::string MakeAnamorphic(const std::string& path);
// Bars and two audio streams (stream 1: 440 Hz, "eng"; stream 2: 880 Hz, "fre"), 2 s.
std::string MakeTwoAudioStreams(const std::string& path);
// MP3, 2 s of 440 Hz at 44100 Hz mono, with a PNG cover (an attached-picture stream) and the tags
// title "Bars", artist "Zarvex", album "Tests", genre "Test", comment "Generated", copyright
// "None", date "2019-05-06", track "3/12".
std::string MakeMp3WithCover(const std::string& path);
// MPEG-TS, 2 s of bars and tone whose time stamps jump 20 s forward after the first second.
std::string MakeTimeStampJump(const std::string& path);
// MPEG-TS, 2 s: program 1 "Zarvex"@"Bars" holds the video (stream 0) and a 440 Hz tone
// (stream 1); program 2 "Zarvex"@"Tone" holds an 880 Hz tone (stream 2).
std::string MakeTwoProgramTs(const std::string& path);
// Bars and tone in the container of the extension, cut to its first half. An MP4 cut this way
// no longer opens (its index is at the end); AVI, MPEG-TS and Matroska open and end early.
std::string MakeTruncated(const std::string& path);
// The flash-and-beep clip of FlashAndBeepDescription in the container of the extension.
std::string MakeFlashAndBeep(const std::string& path);
// Plain text under any name, e.g. "not_video.avi".
std::string MakeTextFile(const std::string& path);
// SubRip subtitles and nothing else (use a .srt name): "First" from 0.5 s to 1.5 s, "Second" from
// 2 s to 3.25 s.
std::string MakeSubtitleOnly(const std::string& path);

// Cuts an existing file to the given fraction of its size.
void TruncateFile(const std::string& path, double keepFraction);

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    bool operator==(const TRgb&) const = default;
};

inline constexpr int BarCount = 8;

// Colour of bar 0..7 (counted from the left) during the given second of the picture: white,
// yellow, cyan, green, magenta, red, blue, black at second 0, moving one bar left each second.
TRgb BarColour(int bar, int second);

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The folder's path joined with a file name.
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace zarvex::testmedia
