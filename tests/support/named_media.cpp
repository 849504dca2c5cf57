// The named test files: descriptions of common shapes and the files made from them.

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "test_media.h"

namespace zarvex::testmedia {

// One video and one audio stream with default descriptions; most of the named files below start
// from this.
TMediaDescription BarsAndToneDescription() {
    TMediaDescription media;
    media.Video = TVideoDescription{};
    media.Audio = {TAudioDescription{}};
    return media;
}

TMediaDescription VideoOnlyDescription() {
    TMediaDescription media;
    media.Video = TVideoDescription{};
    return media;
}

TMediaDescription AudioOnlyDescription() {
    TMediaDescription media;
    media.Audio = {TAudioDescription{}};
    return media;
}

// Six seconds, with video and audio both on the FlashAndBeep pattern.
TMediaDescription FlashAndBeepDescription() {
    TMediaDescription media = BarsAndToneDescription();
    media.Seconds = 6.0;
    media.Video->Pattern = TPattern::FlashAndBeep;
    media.Audio[0].Pattern = TPattern::FlashAndBeep;
    return media;
}

std::string MakeBarsAndTone(const std::string& path) {
    return MakeMedia(BarsAndToneDescription(), path);
}

std::string MakeVideoOnly(const std::string& path) {
    return MakeMedia(VideoOnlyDescription(), path);
}

std::string MakeAudioOnly(const std::string& path) {
    return MakeMedia(AudioOnlyDescription(), path);
}

std::string MakeStereo48k(const std::string& path) {
    TMediaDescription media = BarsAndToneDescription();
    // The same video with 48 kHz stereo audio.
    media.Audio[0].SampleRate = 48000;
    media.Audio[0].Channels = 2;
    return MakeMedia(media, path);
}

std::string MakeAnamorphic(const std::string& path) {
    TMediaDescription media = BarsAndToneDescription();
    media.Seconds = 1.0;
    media.Video->Width = 720;
    media.Video->Height = 576;
    // A 16:15 sample aspect on a 720x576 picture, so it displays wider than it is stored: 720 * 16
    // / 15 = 768 by 576.
    media.Video->SampleAspectNum = 16;
    media.Video->SampleAspectDen = 15;
    return MakeMedia(media, path);
}

std::string MakeTwoAudioStreams(const std::string& path) {
    TMediaDescription media = BarsAndToneDescription();
    media.Audio[0].Language = "eng";
    TAudioDescription second;
    // A second tone at 880 Hz; each audio stream carries its own language tag.
    second.ToneHz = 880.0;
    second.Language = "fre";
    media.Audio.push_back(second);
    return MakeMedia(media, path);
}

std::string MakeFlashAndBeep(const std::string& path) {
    return MakeMedia(FlashAndBeepDescription(), path);
}

std::string MakeMp3WithCover(const std::string& path) {
    TMediaDescription media = AudioOnlyDescription();
    // mp3 is forced whatever the extension. CoverArt adds the PNG picture stream, and the metadata
    // fills the usual tag fields.
    media.Format = "mp3";
    media.CoverArt = true;
    media.Metadata = {{"title", "Bars"},      {"artist", "Zarvex"},     {"album", "Tests"},
                      {"genre", "Test"},      {"comment", "Generated"}, {"copyright", "None"},
                      {"date", "2019-05-06"}, {"track", "3/12"}};
    return MakeMedia(media, path);
}

std::string MakeTimeStampJump(const std::string& path) {
    TMediaDescription media = BarsAndToneDescription();
    media.Format = "mpegts";
    media.JumpAtSeconds = 1.0;
    // From 1 s on, every packet's times are 20 s later, which leaves a gap in the timestamps.
    media.JumpSeconds = 20.0;
    return MakeMedia(media, path);
}

std::string MakeTwoProgramTs(const std::string& path) {
    TMediaDescription media = BarsAndToneDescription();
    media.Format = "mpegts";
    TAudioDescription second;
    second.ToneHz = 880.0;
    media.Audio.push_back(second);
    // Program 1 carries streams 0 and 1 (the video and the first tone), and program 2 carries
    // stream 2 (the 880 Hz tone). The indexes follow the order in which MakeMedia adds streams.
    media.Programs = {{1, "Zarvex", "Bars", {0, 1}}, {2, "Zarvex", "Tone", {2}}};
    return MakeMedia(media, path);
}

std::string MakeTruncated(const std::string& path) {
    // A complete file is made first and then cut to half its size, so its start is kept and its
    // end is lost.
    MakeBarsAndTone(path);
    TruncateFile(path, 0.5);
    return path;
}

std::string MakeTextFile(const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Forty lines of plain text with no media structure.
    for (int line = 1; line <= 40; ++line)
        file << "Line " << line << ": this is a plain text file, not a video.\n";
    // The stream's state is checked once, at the end, so a failed open or a failed write is
    // reported here.
    if (!file) throw std::runtime_error("MakeTextFile " + path + ": cannot write");
    return path;
}

std::string MakeSubtitleOnly(const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Two cues in SubRip form, at 0.5 to 1.5 s and at 2.0 to 3.25 s.
    file << "1\n00:00:00,500 --> 00:00:01,500\nFirst\n\n2\n00:00:02,000 --> 00:00:03,250\nSecond\n\n";
    if (!file) throw std::runtime_error("MakeSubtitleOnly " + path + ": cannot write");
    return path;
}

void TruncateFile(const std::string& path, double keepFraction) {
    const auto size = std::filesystem::file_size(path);
    // Keeps the rounded-down fraction of the bytes: 1001 bytes at 0.5 keeps 500.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keepFraction));
}

}  // namespace zarvex::testmedia
