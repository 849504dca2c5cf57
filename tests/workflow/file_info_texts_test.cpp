// What the file information window shows of a source, read through an engine as the window does.
#include "workflow/file_info_texts.h"

#include <gtest/gtest.h>

#include "engine/component/viroza_vor.h"
#include "media_reading.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

// The cases show the rule: no rows gives −1, a selected row is kept, and rows with no selection
// give row 0.
TEST(FileInfoTexts, RowDurationRateAndFrameCountRules) {
    EXPECT_EQ(FileInfoRow(0, -1), -1);
    EXPECT_EQ(FileInfoRow(3, 2), 2);
    EXPECT_EQ(FileInfoRow(3, -1), 0) << "rows but no selection: the first row";

    // The argument is in microseconds and is cut, not rounded, to milliseconds: 2 005 999 gives
    // "2.005". A negative value means unknown and gives an empty text.
    EXPECT_EQ(FileInfoDuration(83'500'000), "83.500 Second");
    EXPECT_EQ(FileInfoDuration(2'005'999), "2.005 Second");
    EXPECT_EQ(FileInfoDuration(0), "0.000 Second");
    EXPECT_EQ(FileInfoDuration(-1), "") << "unknown";

    struct Case {
        int AverageNum, AverageDen, BaseNum, BaseDen;
        std::int64_t Frames, StreamDuration, FileDuration;
        const char *Rate, *Total;
    };
    // The rate is the average rate, or the base rate when the average is 0/0. The total is the
    // container's count if there is one; otherwise it is the stream's or the file's duration times
    // the rate, rounded half to even. For example, 10.01 s × 30000/1001 = 300, 0.01 s × 50 = 0.5
    // gives 0, and 0.03 s × 50 = 1.5 gives 2.
    const Case cases[] = {
        {25, 1, 25, 1, 50, 2'000'000, 2'000'000, "25", "50"},            // the container's count
        {30000, 1001, 30000, 1001, -1, 10'010'000, -1, "29.97", "300"},  // duration x rate
        {30000, 1001, 30000, 1001, -1, -1, 10'010'000, "29.97", "300"},  // the file's duration
        {0, 0, 24, 1, -1, 1'000'000, -1, "24", "24"},                    // no average: the base rate
        {0, 1, 0, 0, -1, 1'000'000, -1, "", ""},                         // no rate at all
        {25, 1, 25, 1, -1, -1, -1, "25", ""},                            // no duration at all
        {50, 1, 50, 1, -1, 10'000, -1, "50", "0"},                       // 0.5 frames: to even
        {50, 1, 50, 1, -1, 30'000, -1, "50", "2"},                       // 1.5 frames: to even
    };
    for (const Case& c : cases) {
        TVideoStreamInfo video;
        video.AverageFrameRateNum = c.AverageNum;
        video.AverageFrameRateDen = c.AverageDen;
        video.FrameRateNum = c.BaseNum;
        video.FrameRateDen = c.BaseDen;
        video.FrameCount = c.Frames;
        video.Duration = c.StreamDuration;
        EXPECT_EQ(FrameRateText(video), c.Rate) << c.AverageNum << "/" << c.AverageDen;
        EXPECT_EQ(TotalFrameText(video, c.FileDuration), c.Total) << c.AverageNum << " " << c.StreamDuration;
    }
}

// The engine libraries are loaded once, before any test in the suite reads a file through
// TVIrozaVOR.
class FileInfoReadTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testmedia::LoadEngineLibraries();
        folder_ = std::make_unique<TTempFolder>();
        withMp3_ = testmedia::MakeBarsAndTone(folder_->Path("bars.avi"));  // MPEG-4 video, MP3 sound
        videoOnly_ = testmedia::MakeVideoOnly(folder_->Path("video.mp4"));
        audioOnly_ = testmedia::MakeAudioOnly(folder_->Path("tone.mp3"));
        // A text file named .avi, so the extension alone cannot make the file readable.
        unreadable_ = testmedia::MakeTextFile(folder_->Path("notes.avi"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string withMp3_, videoOnly_, audioOnly_, unreadable_;
};

TEST_F(FileInfoReadTest, VideoAndSoundFieldsForEachKindOfFile) {
    TVIrozaVOR engine;
    std::string error;

    TFileInfoTexts texts = ReadFileInfo(engine, withMp3_, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(texts.FileLength.substr(0, 2), "2.");
    EXPECT_EQ(texts.Format, "avi");
    EXPECT_EQ(texts.Resolution, "320x240");
    EXPECT_EQ(texts.BitRate, "") << "AVI does not say";
    EXPECT_EQ(texts.FrameRate, "25");
    EXPECT_EQ(texts.TotalFrame, "51") << "the count in the AVI header, one more than its 50 pictures";
    EXPECT_EQ(texts.AudioFormat, "mp3") << "the codec's name, not its decoder's (mp3float)";
    EXPECT_EQ(texts.AudioBitRate, "64000");
    EXPECT_EQ(texts.SampleRate, "44100");
    EXPECT_EQ(texts.Channel, "1");
    // The task of a successful read stays open in the engine.
    EXPECT_EQ(engine.TaskCount(), 1) << "the task stays until the window closes";

    texts = ReadFileInfo(engine, videoOnly_, error);
    // For MP4 the format is the demuxer's whole name list, not a single name.
    EXPECT_EQ(texts.Format, "mov,mp4,m4a,3gp,3g2,mj2");
    EXPECT_EQ(texts.Resolution, "320x240");
    EXPECT_GT(std::stoi(texts.BitRate), 0);
    EXPECT_EQ(texts.TotalFrame, "50");
    for (const std::string* box :
         {&texts.AudioFormat, &texts.AudioBitRate, &texts.SampleRate, &texts.Channel})
        EXPECT_EQ(*box, "");
    // A second read on the same engine still leaves one task, not two.
    EXPECT_EQ(engine.TaskCount(), 1) << "each read replaces the last one's task";

    texts = ReadFileInfo(engine, audioOnly_, error);
    EXPECT_EQ(texts.FileLength.substr(0, 2), "2.");
    for (const std::string* box :
         {&texts.Format, &texts.Resolution, &texts.BitRate, &texts.FrameRate, &texts.TotalFrame})
        EXPECT_EQ(*box, "") << "a file without video fills no video box";
    EXPECT_EQ(texts.AudioFormat, "mp3");
    EXPECT_EQ(texts.SampleRate, "44100");

    texts = ReadFileInfo(engine, unreadable_, error);
    // A failed read gives every text empty, sets the error and leaves the engine with no task.
    EXPECT_EQ(texts, TFileInfoTexts{});
    EXPECT_NE(error, "");
    EXPECT_EQ(engine.TaskCount(), 0);
}

}  // namespace
}  // namespace zarvex
