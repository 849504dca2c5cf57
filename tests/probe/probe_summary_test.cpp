// Stream counts per media type and the file size.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "probe/av_probe.h"
#include "probe_test_helpers.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

// Suite-level setup loads the engine libraries first, then writes six sample files into one
// temporary folder that every test in the suite reads; TearDownTestSuite deletes the folder, and
// the files with it.
class ProbeSummaryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadEngineLibraries();
        folder_ = std::make_unique<TTempFolder>();
        bars_ = testmedia::MakeBarsAndTone(folder_->Path("bars.mp4"));
        video_ = testmedia::MakeVideoOnly(folder_->Path("video.mp4"));
        tone_ = testmedia::MakeAudioOnly(folder_->Path("tone.wav"));
        cover_ = testmedia::MakeMp3WithCover(folder_->Path("cover.mp3"));
        twoAudio_ = testmedia::MakeTwoAudioStreams(folder_->Path("two_audio.mkv"));
        programs_ = testmedia::MakeTwoProgramTs(folder_->Path("programs.ts"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string bars_, video_, tone_, cover_, twoAudio_, programs_;
};

// Fields in order: file size, stream count, program count, audio, video and subtitle counts, then
// the first audio, video and subtitle stream index, where -1 means none. The size is set to -1
// here and replaced in each case. For example, bars has two streams, with video at 0 and audio at
// 1.
TProbeSummary Counts(int streams, int programs, int audio, int video, int subtitle, int firstAudio,
                     int firstVideo, int firstSubtitle) {
    return {-1, streams, programs, audio, video, subtitle, firstAudio, firstVideo, firstSubtitle};
}

TEST_F(ProbeSummaryTest, CountsStreamsPerMediaType) {
    const struct {
        std::string File;
        TProbeSummary Expected;
    } cases[] = {
        {bars_, Counts(2, 0, 1, 1, 0, 1, 0, -1)},
        {video_, Counts(1, 0, 0, 1, 0, -1, 0, -1)},
        {tone_, Counts(1, 0, 1, 0, 0, 0, -1, -1)},
        // The cover is stream 1 but no video: an MP3 with a cover is an audio file.
        {cover_, Counts(2, 0, 1, 0, 0, 0, -1, -1)},
        {twoAudio_, Counts(3, 0, 2, 1, 0, 1, 0, -1)},
        {programs_, Counts(3, 2, 2, 1, 0, 1, 0, -1)},
    };
    for (const auto& c : cases) {
        // A fresh probe is made for each file, so no state from the previous case carries over.
        TAVProbe probe;
        ASSERT_TRUE(probe.LoadFile(c.File)) << probe.LastError();
        TProbeSummary expected = c.Expected;
        // The expected size is the byte count on disk, so the summary must report it exactly.
        expected.FileSize = static_cast<std::int64_t>(std::filesystem::file_size(c.File));
        EXPECT_EQ(probe.Summary(), expected) << c.File;
    }
}

// The attached picture of the MP3 sits at stream 1 but counts as neither type, which is why its
// summary shows one audio stream and no video stream.
TEST_F(ProbeSummaryTest, CoverArtIsNeitherVideoNorAudio) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(cover_));
    EXPECT_TRUE(probe.IsAudioStream(0));
    EXPECT_FALSE(probe.IsVideoStream(1));
    EXPECT_FALSE(probe.IsAudioStream(1));
}

TEST_F(ProbeSummaryTest, SubtitleStreamsAreCountedOnAttaching) {
    const AVFormatInputPtr input = testmedia::OpenAnalysed(twoAudio_);
    // Retyping stream 2 before attaching shows that the counts are taken at attach time: the
    // file's two audio streams drop to one.
    input->streams[2]->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
    TAVProbe probe;
    probe.AttachContext(input.get());
    EXPECT_EQ(probe.SubtitleStreamCount(), 1);
    EXPECT_EQ(probe.FirstSubtitleStream(), 2);
    EXPECT_EQ(probe.AudioStreamCount(), 1);
}

TEST_F(ProbeSummaryTest, FileSizeFallsBackToTheFileSystemWhenTheDemuxerHasNone) {
    const auto barsSize = static_cast<std::int64_t>(std::filesystem::file_size(bars_));
    const struct {
        std::string Url;
        std::int64_t Expected;
    } cases[] = {
        {bars_, barsSize},
        {"file:" + bars_, barsSize},
        {folder_->Path(), 0},  // a folder is no file: the demuxer's own value stays
        {folder_->Path("missing.mp4"), 0},
    };
    // With no I/O to ask, the size comes from the url: a "file:" prefix still finds the file,
    // while a folder or a missing path leaves 0.
    for (const auto& c : cases) {
        // A context with nothing read through it: no I/O to ask for a size.
        const AVFormatInputPtr context(avformat_alloc_context());
        context->url = av_strdup(c.Url.c_str());
        TAVProbe probe;
        probe.AttachContext(context.get());
        EXPECT_EQ(probe.FileSize(), c.Expected) << c.Url;
        EXPECT_EQ(probe.StreamCount(), 0) << c.Url;
    }
}

}  // namespace
}  // namespace zarvex
