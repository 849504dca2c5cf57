// Creating outputs: refusals and their texts, joining, which streams a new file gets, metadata,
// the muxer's options, and file names the protocols could mistake.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "transcode_test_support.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex::test {
namespace {

namespace fs = std::filesystem;
using TOptions = std::vector<std::pair<std::string, std::string>>;

class CreateOutputTest : public testing::Test {
protected:
    // Media() runs first so that its folder exists before the caption file is written into it; the
    // file holds a single SRT cue from 0 to 1 s reading "Hello", and it is written once per suite
    // and shared by every test.
    static void SetUpTestSuite() {
        Media();
        subtitles_ = Media().Folder.Path("captions.srt");
        std::ofstream(subtitles_) << "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n";
    }

    // Each test object has its own folder_, so outputs of one test never meet those of another,
    // while the inputs stay in the shared Media() folder.
    std::string Out(const std::string& name) const { return folder_.Path(name); }

    // Set only in SetUpTestSuite; the case tables below read it when a test body runs, after the
    // suite setup.
    static inline std::string subtitles_;
    testmedia::TTempFolder folder_;
};

// Each refusal must return -1, give exactly the expected text, count no output file, neither
// create nor delete the named file, and leave the input's size as it was.
TEST_F(CreateOutputTest, RefusedOutputsLeaveNothingBehindAndSayWhy) {
    const std::string bars = Media().Bars;
    // Taken before the loop, so a case that names the input as output and truncated it would show
    // as a changed size.
    const auto barsSize = fs::file_size(bars);
    const struct {
        std::string Name;
        TOptions Options;
        std::string Error;
    } cases[] = {
        {Out("a.mp4"),
         {{"f", "nosuchformat"}},
         "Requested output format 'nosuchformat' is not a suitable output format"},
        {Out("a.xyz"), {}, "Unable to find a suitable output format for '" + Out("a.xyz") + "'"},
        {Out("chunk.webm"),
         {{"f", "webm_chunk"}},
         Out("chunk.webm") + ": Number syntax expected in filename"},
        {Out("missing/a.mp4"), {}, Out("missing/a.mp4") + ": No such file or directory"},
        {bars, {}, bars + ": output file is the same as input file"},
        {Media().Folder.Path("./bars.mp4"),
         {},
         Media().Folder.Path("./bars.mp4") + ": output file is the same as input file"},
        {Out("a.mp4"), {{"vcodec", "msmpeg4v1"}}, "new_video_stream fail: Unknown encoder 'msmpeg4v1'"},
        {Out("a.mp4"), {{"acodec", "mpeg4"}}, "new_audio_stream fail: Invalid encoder type 'mpeg4'"},
        {Out("a.mkv"), {{"scodec", "nosuch"}}, "new_subtitle_stream fail: Unknown encoder 'nosuch'"},
        {Out("a.mp4"), {{"rc_override", "0,10"}}, "new_video_stream fail: error parsing rc_override"},
    };
    // A fresh task per case keeps options and errors of one case from reaching the next; the
    // caption input is opened so that the "scodec" case has a subtitle source to refuse.
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ASSERT_TRUE(task.OpenInput(bars)) << task.LastError();
        ASSERT_TRUE(task.OpenInput(subtitles_)) << task.LastError();
        ApplyAll(task, c.Options);
        // Recorded before the call because the same-as-input cases name files that already exist:
        // the check is that CreateOutput leaves them there, not that nothing exists.
        const bool existed = fs::exists(c.Name);
        EXPECT_EQ(task.CreateOutput(c.Name, false), -1) << c.Error;
        EXPECT_EQ(task.LastError(), c.Error);
        EXPECT_EQ(task.OutputFileCount(), 0) << c.Error;
        EXPECT_EQ(fs::exists(c.Name), existed) << c.Error;
        EXPECT_EQ(fs::file_size(bars), barsSize) << "the input was touched: " << c.Error;
    }
}

// Joining two inputs gives one Outputs entry per input, all pointing at the same file, so
// CreateOutput returns 2, and the expected length is the sum of the inputs' durations.
TEST_F(CreateOutputTest, JoinedOutputHasAnEntryPerInputAndIsTheOnlyOutput) {
    TCustomFFmpeg task;
    ASSERT_TRUE(task.OpenInput(Media().Bars));
    ASSERT_TRUE(task.OpenInput(Media().ShortBars));
    EXPECT_EQ(task.CreateOutput(Out("joined.mkv"), true), 2) << task.LastError();
    EXPECT_TRUE(task.Joining());
    ASSERT_EQ(task.Outputs().size(), 2u);
    EXPECT_EQ(task.Outputs()[0], task.Outputs()[1]);
    EXPECT_EQ(task.ExpectedDuration(),
              task.Inputs()[0].Context->duration + task.Inputs()[1].Context->duration);

    // Once a task is joining, any further output is refused and no file is made.
    EXPECT_EQ(task.CreateOutput(Out("second.mkv"), false), -1);
    EXPECT_EQ(task.LastError(), "Cannot join more than one output file.");
    EXPECT_FALSE(fs::exists(Out("second.mkv")));

    // With a single input there is nothing to join.
    TCustomFFmpeg single;
    // With one input, joining is dropped, so a second output is still accepted and the returned
    // count rises to 2.
    ASSERT_TRUE(single.OpenInput(Media().Bars));
    EXPECT_EQ(single.CreateOutput(Out("single.mkv"), true), 1);
    EXPECT_FALSE(single.Joining());
    EXPECT_EQ(single.CreateOutput(Out("single2.mkv"), true), 2);
}

TEST_F(CreateOutputTest, StreamKindsFollowTheFormatTheInputsAndTheOptions) {
    const struct {
        std::vector<std::string> Inputs;
        TOptions Options;  // "programid" is applied before the inputs are opened, the others after
        std::string Output;
        std::string Kinds;
    } cases[] = {
        {{Media().Bars}, {}, "out.mp4", "video,audio"},
        {{}, {}, "out.mp4", "video,audio"},  // no input yet: the format's defaults
        {{Media().Tone}, {}, "out.mp4", "audio"},
        {{Media().CoverMp3}, {}, "out.mp4", "audio"},
        {{Media().TwoPrograms}, {{"programid", "2"}}, "out.mp4", "audio"},
        {{Media().Bars}, {{"an", "1"}}, "out.mp4", "video"},
        {{Media().Bars}, {{"vn", "1"}}, "out.mp4", "audio"},
        {{Media().Bars}, {}, "out.wav", "audio"},
        {{Media().Bars}, {{"vcodec", "copy"}}, "out.wav", "video,audio"},
        // Subtitles only when asked for, after the picture and sound.
        {{Media().Bars, subtitles_}, {}, "out.mkv", "video,audio"},
        {{subtitles_, Media().Bars}, {{"scodec", "ass"}}, "out.mkv", "video,audio,subtitle"},
        {{Media().Bars, subtitles_}, {{"scodec", "copy"}}, "out.mkv", "video,audio,subtitle"},
        {{Media().Bars, subtitles_}, {{"scodec", "ass"}, {"sn", "1"}}, "out.mkv", "video,audio"},
        {{Media().Bars}, {{"scodec", "ass"}}, "out.mkv", "video,audio"},
        // Joining looks at the first input only.
        {{Media().Tone, Media().Bars}, {{"join", ""}}, "out.mp4", "audio"},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        bool join = false;
        // "programid" must reach the options before OpenInput, since the expected kinds of the
        // two-program case follow from the program chosen when the input is opened.
        for (const auto& [name, value] : c.Options) {
            if (name == "programid") task.Options().Apply(name, value);
        }
        for (const std::string& input : c.Inputs)
            ASSERT_TRUE(task.OpenInput(input)) << task.LastError();
        // "join" is not a task option; it only becomes the second argument of CreateOutput.
        for (const auto& [name, value] : c.Options) {
            if (name == "join") {
                join = true;
            } else if (name != "programid") {
                task.Options().Apply(name, value);
            }
        }
        const std::string label =
            c.Output + " " + testing::PrintToString(c.Options) + " from " + testing::PrintToString(c.Inputs);
        // A joined output returns the number of inputs, so the check is at least 1 rather than
        // exactly 1.
        ASSERT_GE(task.CreateOutput(Out(c.Output), join), 1) << label << ": " << task.LastError();
        EXPECT_EQ(StreamKinds(LastOutput(task)), c.Kinds) << label;
    }
}

TEST_F(CreateOutputTest, MetadataIsWrittenNewestFirst) {
    TCustomFFmpeg task;
    ASSERT_TRUE(task.OpenInput(Media().Bars));
    // The year, both titles, the comment with its own "=" in the value, and the timestamp all end
    // up in the output's metadata dictionary.
    ApplyAll(task, {{"metadata", "year=2001"},
                    {"metadata", "title=First"},
                    {"metadata", "comment=a=b"},
                    {"metadata", "title=Second"},
                    {"timestamp", "2020-01-02T03:04:05Z"}});
    ASSERT_EQ(task.CreateOutput(Out("tags.mkv"), false), 1) << task.LastError();

    std::vector<std::string> entries;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // back walks the dictionary in stored order.
    while ((entry = av_dict_get(LastOutput(task).Context->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        entries.push_back(std::string(entry->key) + "=" + entry->value);
    // The title queued first is written last and replaces the second one.
    EXPECT_EQ(entries, (std::vector<std::string>{"creation_time=2020-01-02T03:04:05.000000Z", "comment=a=b",
                                                 "title=First", "year=2001"}));
    EXPECT_TRUE(task.Options().State().Metadata.empty()) << "the next output would get them again";
}

// Muxer and encoder private options given before CreateOutput must reach the output's and the
// encoder's priv_data.
TEST_F(CreateOutputTest, MuxOptionsAndPrivateOptionsReachTheMuxerAndEncoder) {
    TCustomFFmpeg task;
    ASSERT_TRUE(task.OpenInput(Media().Bars));
    ApplyAll(task, {{"vcodec", "mpeg2video"},
                    {"intra_vlc", "1"},
                    {"muxpreload", "0.3"},
                    {"muxdelay", "0.4"},
                    {"muxrate", "2000000"},
                    {"packetsize", "4096"}});
    ASSERT_EQ(task.CreateOutput(Out("program.mpg"), false), 1) << task.LastError();
    const AVFormatContext* output = LastOutput(task).Context.get();
    std::int64_t value = 0;
    // av_opt_get_int returns a negative code when the option is missing, so the assert keeps a
    // stale value from being compared.
    ASSERT_GE(av_opt_get_int(output->priv_data, "preload", 0, &value), 0);
    // "muxpreload" is in seconds and "preload" in microseconds: 0.3 s gives 300000; "muxdelay" 0.4
    // s gives max_delay 400000 the same way.
    EXPECT_EQ(value, 300000);
    ASSERT_GE(av_opt_get_int(output->priv_data, "muxrate", 0, &value), 0);
    EXPECT_EQ(value, 2000000);
    EXPECT_EQ(output->max_delay, 400000);
    EXPECT_EQ(output->packet_size, 4096u);
    EXPECT_TRUE(output->flags & AVFMT_FLAG_NONBLOCK);

    const AVCodecContext* video = LastOutput(task).Streams.at(0).Encoder.get();
    // "intra_vlc" is a private option of the mpeg2video encoder, so it shows only in the encoder
    // context's priv_data.
    ASSERT_GE(av_opt_get_int(video->priv_data, "intra_vlc", 0, &value), 0);
    EXPECT_EQ(value, 1);
}

// "c:clip.mp4" would otherwise be read as the protocol "c".
TEST_F(CreateOutputTest, NamesWithAColonBeforeTheFirstSlashAreFiles) {
    // The guard puts the working folder back in its destructor, so a failed ASSERT that leaves the
    // test early still restores it for later tests.
    struct TCurrentFolder {
        fs::path Saved = fs::current_path();
        explicit TCurrentFolder(const std::string& folder) { fs::current_path(folder); }
        ~TCurrentFolder() { fs::current_path(Saved); }
    } inFolder(folder_.Path());
    // A relative name puts the colon before any slash, which is the case under test.
    fs::copy_file(Media().Bars, "c:bars.mp4");

    TCustomFFmpeg task;
    ASSERT_TRUE(task.OpenInput("c:bars.mp4")) << task.LastError();
    ASSERT_EQ(task.CreateOutput("d:out.mkv", false), 1) << task.LastError();
    EXPECT_TRUE(fs::exists("d:out.mkv"));
    EXPECT_EQ(LastOutput(task).FileName, "d:out.mkv");
    // The same-as-input check must match the colon name too, not treat it as a different protocol
    // path.
    EXPECT_EQ(task.CreateOutput("c:bars.mp4", false), -1);
    EXPECT_EQ(task.LastError(), "c:bars.mp4: output file is the same as input file");
}

// "newvideo", "newaudio" and "newsubtitle" add to the last output file.
TEST_F(CreateOutputTest, NewStreamOptionsAddToTheLastOutput) {
    // "first.ts" exists only to show that options applied afterwards do not change it.
    TCustomFFmpeg task;
    ASSERT_TRUE(task.OpenInput(Media().Bars));
    ASSERT_EQ(task.CreateOutput(Out("first.ts"), false), 1);
    // The stream ids given for an output also hold for the streams added to it later.
    ApplyAll(task, {{"streamid", "2:300"}});
    ASSERT_EQ(task.CreateOutput(Out("more.ts"), false), 2);
    ApplyAll(task, {{"acodec", "libmp3lame"}, {"alang", "fre"}, {"newaudio", ""}});
    EXPECT_EQ(StreamKinds(*task.Outputs()[0]), "video,audio");
    const TOutputFile& more = LastOutput(task);
    ASSERT_EQ(StreamKinds(more), "video,audio,audio");
    const TOutputStream& added = more.Streams[2];
    ASSERT_NE(added.NamedEncoder, nullptr);
    EXPECT_STREQ(added.NamedEncoder->name, "libmp3lame");
    EXPECT_STREQ(av_dict_get(added.Stream->metadata, "language", nullptr, 0)->value, "fre");
    EXPECT_EQ(added.Stream->id, 300);
    EXPECT_EQ(more.Streams[0].Stream->id, 0);
    // The queued audio codec is used up by "newaudio", so a later output does not get it again.
    EXPECT_EQ(task.Options().State().AudioCodecName, "");

    // A refused stream is not added, and the message is the lookup's own.
    task.Options().Apply("vcodec", "msmpeg4v1");
    // The text lacks the "new_video_stream fail:" prefix that CreateOutput puts on the same lookup
    // error.
    EXPECT_EQ(RefusalOf([&] { task.Options().Apply("newvideo", ""); }), "Unknown encoder 'msmpeg4v1'");
    EXPECT_EQ(StreamKinds(LastOutput(task)), "video,audio,audio");
}

}  // namespace
}  // namespace zarvex::test
