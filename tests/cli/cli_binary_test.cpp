// The zarvex-cli binary on generated clips: listings, bad usage, the jobs it prints and the
// conversions it runs.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/mount.h>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "cli/command_line.h"
#include "cli/job_json.h"
#include "cli_run_support.h"
#include "core/ini_file.h"
#include "core/message_box.h"
#include "engine/component/viroza_vor.h"
#include "media_reading.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "test_media.h"

namespace zarvex::test {
namespace {

namespace fs = std::filesystem;

// Profile 1 and its caption: --profile accepts either form, and the tests below use both.
constexpr int kIpodH264 = 1;
constexpr const char* kIpodH264Caption = "iPod Video H.264 (*.mp4)";

// Returns an empty object when the line is not a JSON object, after recording non-fatal failures
// that show the line. Callers' field checks then fail instead of crashing.
QJsonObject ParseObject(const std::string& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(document.isObject()) << line;
    return document.object();
}

// The -1 defaults stay when the probe cannot load the file, so size and duration checks fail
// visibly.
struct TOutputFacts {
    std::string VideoCodec;
    int Width = -1, Height = -1;
    double Seconds = -1;
};

// Opens a converted file with the engine's probe, then reads the video stream's codec and size and
// the file's duration.
TOutputFacts Probe(const std::string& file) {
    TAVProbe probe;
    TOutputFacts facts;
    if (!probe.LoadFile(file)) {
        ADD_FAILURE() << probe.LastError();
        return facts;
    }
    TVideoStreamInfo video;
    probe.GetVideoStreamInfo(-1, video);
    // The codec name is cut at the first '(' so tests compare the short name. With no '(' the find
    // gives npos and the whole name is kept.
    facts.VideoCodec = video.CodecName.substr(0, video.CodecName.find('('));
    facts.Width = video.Width;
    facts.Height = video.Height;
    TFileStreamInfo info;
    probe.GetFileStreamInfo(info);
    // The duration is divided by 1e6 to give seconds, the unit the tolerance checks use.
    facts.Seconds = info.Duration / 1e6;
    return facts;
}

// Runs the zarvex-cli binary against clips generated on demand. Each test gets its own settings
// file and output folder.
class CliBinaryTest : public testing::Test {
protected:
    // Clips live in one temporary folder for the whole suite and are removed when the suite ends.
    static void SetUpTestSuite() { clips_ = std::make_unique<testmedia::TTempFolder>(); }
    static void TearDownTestSuite() { clips_.reset(); }
    // Probe needs the engine's libraries. If loading fails, the test stops here rather than in a
    // misleading probe failure.
    void SetUp() override { ASSERT_TRUE(engine_.LoadLibraries()) << engine_.LastError(); }

    // A generated clip, made when a test first asks for it (each test runs in a process of its own).
    static std::string Clip(const std::string& name) {
        const std::string path = clips_->Path(name);
        // A clip is made only when its file is missing, so a clip named several times in one test
        // is generated once.
        if (!fs::exists(path)) MakeClip(name, path);
        return path;
    }
    static void MakeClip(const std::string& name, const std::string& path) {
        testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();  // bars.mp4
        // These four names share one ten-second description. The "a/" and "b/" names need their
        // parent folder created before the file is written.
        if (name == "long1.mp4" || name == "long2.mp4" || name == "a/clip.mp4" || name == "b/clip.mp4") {
            // Long enough that each of two conversions side by side reports progress several times;
            // the same name in two folders, for two programs writing into one.
            media.Seconds = 10.0;
            fs::create_directories(fs::path(path).parent_path());
        } else if (name == "wide.mp4") {
            media.Seconds = 1.0;
            media.Video->Width = 640;
            media.Video->Height = 360;
        } else if (name == "odd.mkv") {
            // An odd width, which 4:2:0 encoders cannot take: converted at the nearest even size.
            media = testmedia::VideoOnlyDescription();
            media.Seconds = 1.0;
            media.Video->Width = 321;
            media.Video->Codec = "ffv1";
        } else if (name == "notes.mp4") {
            // A text file given a media name, so it fails to open as a source while the other
            // files convert.
            testmedia::MakeTextFile(path);
            return;
        } else if (name == "cut.mkv") {
            // Ends half way through its stated ten seconds.
            media.Seconds = 10.0;
            testmedia::MakeMedia(media, path);
            // The file is cut after it has been written, so the container still states the full
            // length.
            testmedia::TruncateFile(path, 0.5);
            return;
        } else if (name == "large.mkv") {
            // Large enough to fill a small disk.
            media.Seconds = 10.0;
            media.Video->Width = 720;
            media.Video->Height = 576;
            media.Audio[0].Channels = 2;
        } else if (name != "bars.mp4") {
            // Any other name is an error in the test itself, reported at once instead of producing
            // a default clip.
            throw std::logic_error("no clip named " + name);
        }
        testmedia::MakeMedia(media, path);
    }

    // The arguments every run gets: its own settings file and output folder, the shipped profiles.
    std::vector<std::string> Args(std::vector<std::string> more) const {
        // The settings and output paths point into the test's own folder, so no run reads or
        // writes settings outside it.
        std::vector<std::string> args{"--settings",        settingsFile_, "--profile-file",
                                      ZARVEX_PROFILE_FILE, "-o",          out_};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    static inline std::unique_ptr<testmedia::TTempFolder> clips_;
    testmedia::TTempFolder folder_;
    const std::string settingsFile_ = folder_.Path("settings.ini");
    const std::string out_ = folder_.Path("out");
    TVIrozaVOR engine_;  // loads the libraries for the probe
};

TEST_F(CliBinaryTest, ListsEveryProfileByCodeAndCaption) {
    // Listing needs no output folder or settings, so the bare argument list is enough.
    const TCliResult result = RunCli({"--list-profiles"});
    EXPECT_EQ(result.Status, 0);
    std::vector<std::string> expected;
    // One "code TAB caption" line per catalogue profile, in catalogue order.
    for (const int code : CatalogueProfileCodes())
        expected.push_back(std::to_string(code) + "\t" + std::string(*ProfileCaption(code)));
    EXPECT_EQ(result.OutLines(), expected);
}

TEST_F(CliBinaryTest, BadUsageExitsWith2AndSaysWhy) {
    // Each case must exit 2 with nothing on stdout. Messages are compared as prefixes (rfind at
    // position 0), so a message given without its trailing newline allows more text after it.
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"--jobs", "0", "a.mp4"}, "zarvex-cli: --jobs 0: use a number from 1 to 64\n"},
        {{"--size", "abc", "a.mp4"},
         "zarvex-cli: --size abc: Frame Size is not a valid value! Use WIDTHxHEIGHT"},
        {{"--settings", "/dev/zero", "a.mp4"},
         "zarvex-cli: cannot read settings /dev/zero: not a regular file\n"},
        {Args({"--profile", "No Such Player", Clip("bars.mp4")}),
         "zarvex-cli: no such profile: No Such Player (see --list-profiles)\n"},
        {Args({"--profile", "1", "--video-encoder", "wmv2", Clip("bars.mp4")}),
         "zarvex-cli: --video-encoder wmv2: not offered by this profile"},
        {Args({"--profile", "2700", "--zoom", "pan", Clip("bars.mp4")}),
         "zarvex-cli: --zoom: this profile has no video options\n"},
        {Args({"--profile", "1", "--image-mark", folder_.Path("gone.bmp"), Clip("bars.mp4")}),
         "zarvex-cli: --image-mark " + folder_.Path("gone.bmp") + ": Cannot read the mark image " +
             folder_.Path("gone.bmp") + ": File not found\n"},
        {Args({"--profile", "1", "--image-mark", Clip("bars.mp4"), Clip("bars.mp4")}),
         "zarvex-cli: --image-mark " + Clip("bars.mp4") + ": Cannot read the mark image " + Clip("bars.mp4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TCliResult result = RunCli(c.Args);
        EXPECT_EQ(result.Status, 2);
        EXPECT_EQ(result.Err.rfind(c.Message, 0), 0u) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
    // Bad usage stops every run before the output folder is created.
    EXPECT_FALSE(fs::exists(out_)) << "nothing was converted";
}

TEST_F(CliBinaryTest, PrintedJobIsTheJobBuildersRecords) {
    // The letterbox case: 640x360 into the iPod's 320x240.
    const TCliResult letterbox =
        RunCli(Args({"--print-job", "--profile", "1", "--size", "320x240", Clip("wide.mp4")}));
    ASSERT_EQ(letterbox.Status, 0) << letterbox.Err;
    ASSERT_EQ(letterbox.OutLines().size(), 1u);
    const QJsonObject output = ParseObject(letterbox.OutLines()[0])["Output"].toObject();
    // 640x360 scaled to 320 wide keeps 16:9 at 320x180. Padding to 240 rows leaves 60, so 30 go
    // above and 30 below, giving the pad filter's y offset of 30.
    EXPECT_EQ(output["FrameSize"].toString(), "320x180");
    EXPECT_EQ(output["AspectRatio"].toString(), "320:180");
    EXPECT_EQ(output["VideoFilters"].toString(), "pad=320:240:0:30");

    // With every per-file edit and overrides, against the job builder given the same choices as
    // stored settings. Nothing is converted, and the settings file is left alone.
    const TCliResult edited = RunCli(Args({"--print-job", "--profile", kIpodH264Caption, "--size", "320x240",
                                           "--volume", "150", "--zoom", "pan", "--trim", "0.5,0:00:01.250",
                                           "--crop", "8,20,8,20", Clip("wide.mp4"), Clip("bars.mp4")}));
    ASSERT_EQ(edited.Status, 0) << edited.Err;
    // The settings file may be absent. If it exists, it must hold no section for the profile,
    // because --print-job must not store the overrides.
    EXPECT_FALSE(fs::exists(settingsFile_) &&
                 TIniFile(settingsFile_).SectionExists(ProfileSection(kIpodH264)));

    // The same overrides written as stored settings. Volume 150 appears as 384, the value the
    // option panel stores.
    TIniFile stored(folder_.Path("stored.ini"));
    stored.WriteString(ProfileSection(kIpodH264), "paraVideoSize", "320x240");
    stored.WriteString(ProfileSection(kIpodH264), "paraVolume", "384");
    stored.WriteString(ProfileSection(kIpodH264), "paraZoom", "pan");
    const TProfileFile profiles(ZARVEX_PROFILE_FILE);
    TScriptedMessageBox messages;
    // The job builder, given these stored settings, is the reference the printed lines must match.
    TJobRun run(stored, profiles, messages);
    run.SetOutputFolder(out_ + "/");
    std::vector<std::string> expected;
    for (const char* clip : {"wide.mp4", "bars.mp4"}) {
        TlvFilesRecord row;
        row.SourceFile = Clip(clip);
        // The row takes the per-file edits in the record's units: 0.5 s is 500000 µs. The crop
        // text 8,20,8,20 is TOP,LEFT,BOTTOM,RIGHT, so top and bottom are 8 and left and right are
        // 20.
        row.TrimStart = 500000;
        // 1.25 s from 0.5 s runs past the end of the 1 s wide clip: to the end, as the Trim window
        // stores such a choice.
        row.TrimEnd = std::string(clip) == "wide.mp4" ? 0 : 1250000;
        row.CropTop = row.CropBottom = 8;
        row.CropLeft = row.CropRight = 20;
        const TRowJob built = run.Build(row, kIpodH264);
        ASSERT_TRUE(built.Job) << built.Error;
        // The expected lines use the same serializer the program uses, so equality tests the built
        // records rather than the formatting.
        expected.push_back(cli::JobJson(Clip(clip), *built.Job, row));
    }
    EXPECT_EQ(edited.OutLines(), expected);
    EXPECT_FALSE(fs::exists(out_)) << "--print-job makes no folder";
}

TEST_F(CliBinaryTest, ConvertsWithAProfileByCodeOrByCaption) {
    // Both forms of --profile must give the same result.
    for (const std::string profile : {"1", kIpodH264Caption}) {
        SCOPED_TRACE(profile);
        // The output folder is cleared on each pass, so the second run writes bars_(new).mp4 again
        // instead of taking the next free name.
        fs::remove_all(out_);
        const TCliResult result = RunCli(Args({"--profile", profile, "--size", "320x240", Clip("bars.mp4")}));
        EXPECT_EQ(result.Status, 0) << result.Err;
        // The output name is the source's stem plus "_(new)", with the profile's extension, inside
        // the output folder.
        const std::string output = out_ + "/bars_(new).mp4";
        EXPECT_EQ(result.OutLines(), (std::vector<std::string>{Clip("bars.mp4") + " -> " + output,
                                                               "1 file(s): 1 converted, 0 failed"}));
        const TOutputFacts facts = Probe(output);
        EXPECT_EQ(facts.VideoCodec, "h264");
        EXPECT_EQ(facts.Width, 320);
        EXPECT_EQ(facts.Height, 240);
    }
}

TEST_F(CliBinaryTest, PrintedJobShowsTheEffectsAndMarksByTheRecordsNames) {
    const std::string mark = folder_.Path("mark.bmp");
    // A small blue BMP written into the test folder serves as the image mark.
    QImage picture(8, 4, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(mark), "BMP"));
    const TCliResult result = RunCli(Args({"--print-job",
                                           "--profile",
                                           "1",
                                           "--brightness",
                                           "300",
                                           "--exposure",
                                           "-20",
                                           "--text-mark",
                                           "Zarvex",
                                           "--text-colour",
                                           "yellow",
                                           "--text-style",
                                           "italic",
                                           "--text-position",
                                           "10%,90%",
                                           "--image-mark",
                                           mark,
                                           "--image-style",
                                           "2",
                                           "--process-image",
                                           Clip("bars.mp4")}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    ASSERT_EQ(result.OutLines().size(), 1u);
    const QJsonObject job = ParseObject(result.OutLines()[0]);
    // Any effect or mark turns on CustomHook in the output. The plain run below shows it stays off
    // without them.
    EXPECT_TRUE(job["Output"].toObject()["CustomHook"].toBool());
    const QJsonObject record = job["Record"].toObject();
    const QJsonObject font = record["MarkFont"].toObject();
    EXPECT_EQ(record["Brightness"].toInt(), 300);
    // Contrast and saturation were not given, so these are the values the record takes by default.
    EXPECT_EQ(record["Contrast"].toInt(), 0);
    EXPECT_EQ(record["Saturation"].toInt(), 255);
    EXPECT_EQ(record["Exposure"].toInt(), -20);
    EXPECT_EQ(record["MarkText"].toString(), "Zarvex");
    // The font name and size were not given; the colour "yellow" is recorded as #FFFF00.
    EXPECT_EQ(font["Name"].toString(), "MS Sans Serif");
    EXPECT_EQ(font["Size"].toInt(), 8);
    EXPECT_EQ(font["Colour"].toString(), "#FFFF00");
    EXPECT_TRUE(font["Italic"].toBool());
    EXPECT_FALSE(font["Bold"].toBool());
    EXPECT_EQ(record["MarkTextHorizPos"].toInt(), 10);
    EXPECT_EQ(record["MarkTextVertPos"].toInt(), 90);
    EXPECT_EQ(record["MarkImage"].toString().toStdString(), mark);
    EXPECT_EQ(record["MarkTransparentStyle"].toInt(), 2);
    EXPECT_EQ(record["MarkImageAlpha"].toInt(), 168);
    EXPECT_FALSE(record["ProcessText"].toBool());
    EXPECT_TRUE(record["ProcessImage"].toBool());
    // The count catches a record field added or dropped without this test being updated.
    EXPECT_EQ(record.size(), 19) << "every effect and mark field of the record";

    // Without effects or marks the frames skip the hook.
    const TCliResult plain = RunCli(Args({"--print-job", "--profile", "1", Clip("bars.mp4")}));
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_FALSE(ParseObject(plain.OutLines().at(0))["Output"].toObject()["CustomHook"].toBool());
}

// Brightness 0 blackens the picture; a white text mark drawn after it shows white at its place
// (31 % and 25 % of 320 x 240: from (99, 60)), and nowhere else.
TEST_F(CliBinaryTest, EffectsAndATextMarkArePaintedIntoTheOutput) {
    const TCliResult result =
        RunCli(Args({"--profile", "1", "--size", "320x240", "--brightness", "0", "--text-mark", "ZX",
                     "--text-font", "DejaVu Sans", "--text-size", "40", "--text-style", "bold",
                     "--text-colour", "white", "--text-position", "31%,25%", Clip("bars.mp4")}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    // Any stderr text at all, even a platform notice, fails this check.
    EXPECT_EQ(result.Err, "") << "the offscreen platform starts without a word";
    const std::vector<testmedia::TPicture> pictures = testmedia::DecodePictures(out_ + "/bars_(new).mp4");
    ASSERT_GE(pictures.size(), 45u);
    for (const testmedia::TPicture& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.Seconds << " s");
        int whiteInside = 0, lightOutside = 0;
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const testmedia::TRgb pixel = picture.At(x, y);
                // The text's line box with a margin for the coding's blur around sharp edges.
                const bool inside = x >= 91 && x < 220 && y >= 52 && y < 128;
                if (inside && testmedia::Near(pixel, {255, 255, 255})) ++whiteInside;
                // With brightness 0 everything outside the box must stay near black, so a single
                // light pixel there counts as a fault.
                if (!inside && !testmedia::Near(pixel, {0, 0, 0})) ++lightOutside;
            }
        }
        // Each decoded frame must carry the text, not just some of them.
        EXPECT_GT(whiteInside, 800) << "the glyphs of ZX at 53 pixels";
        EXPECT_EQ(lightOutside, 0);
    }
}

TEST_F(CliBinaryTest, TrimAndCropReachTheOutput) {
    // MP4 at the source's size; full screen keeps the cropped picture at the frame size.
    const TCliResult result = RunCli(Args({"--profile", "2602", "--zoom", "full", "--trim", "0.5,1", "--crop",
                                           "0,40,0,40", "--size", "160x120", Clip("bars.mp4")}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    const TOutputFacts facts = Probe(out_ + "/bars_(new).mp4");
    EXPECT_EQ(facts.Width, 160);
    EXPECT_EQ(facts.Height, 120);
    // The 0.1 s tolerance allows for frame and packet boundaries at the cut.
    EXPECT_NEAR(facts.Seconds, 1.0, 0.1);
}

TEST_F(CliBinaryTest, FailingFilesExitWith1NamingTheReasonWhileTheOthersConvert) {
    // Expected outcomes: odd.mkv converts at an even width, bars converts, notes fails, and
    // cut.mkv converts with a warning. That gives 3 converted and 1 failed, and one failure makes
    // the status 1.
    const TCliResult result = RunCli(
        Args({"--profile", "2603", Clip("odd.mkv"), Clip("bars.mp4"), Clip("notes.mp4"), Clip("cut.mkv")}));
    EXPECT_EQ(result.Status, 1);
    EXPECT_TRUE(fs::exists(out_ + "/bars_(new).mp4"));
    // The 321-pixel width arrives as 320.
    EXPECT_EQ(Probe(out_ + "/odd_(new).mp4").Width, 320);
    EXPECT_NE(result.Err.find("zarvex-cli: " + Clip("notes.mp4")), std::string::npos) << result.Err;
    // A source that ends early converts what it has, and says so.
    EXPECT_NE(result.Err.find("zarvex-cli: warning: " + Clip("cut.mkv") + ": End of file at"),
              std::string::npos)
        << result.Err;
    // The truncated source is reported twice: as a warning on stderr and as a WARNING line on
    // stdout.
    EXPECT_NE(result.Out.find("WARNING " + Clip("cut.mkv")), std::string::npos) << result.Out;
    EXPECT_EQ(result.OutLines().back(), "4 file(s): 3 converted, 1 failed");
}

// Each takes the name for itself alone: one gets the next free name, and both files play.
TEST_F(CliBinaryTest, TwoProgramsWritingIntoOneFolderGetTwoNames) {
    // Two separate processes start at once and write into the same output folder. Their sources
    // have the same stem, so both want the same output name.
    testmedia::TChildProcess first(ZARVEX_CLI, Args({"--profile", "1", Clip("a/clip.mp4")}),
                                   folder_.Path("1.out"), folder_.Path("1.err"));
    testmedia::TChildProcess second(ZARVEX_CLI, Args({"--profile", "1", Clip("b/clip.mp4")}),
                                    folder_.Path("2.out"), folder_.Path("2.err"));
    EXPECT_EQ(first.Wait(300), 0);
    EXPECT_EQ(second.Wait(300), 0);
    // Which process gets which name is not fixed, so both names are checked. Each file lasting
    // about 10 s shows neither overwrote the other.
    for (const char* name : {"/clip_(new).mp4", "/clip_(new_1).mp4"}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(Probe(out_ + name).Seconds, 10.0, 0.2);
    }
}

// A full disk fails the file with the system's words and leaves no half-written file behind,
// whatever the container.
TEST_F(CliBinaryTest, AFullDiskFailsTheFileInWordsAndLeavesNoPartOfIt) {
    const std::string disk = folder_.Path("disk");
    fs::create_directories(disk);
    // Mounting needs privileges the test may not have. The test is then skipped rather than
    // failed.
    if (mount("zarvex-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // Several profiles are run so the rule about leftover files is checked for more than one
    // output container.
    for (const char* code : {"1", "2500", "2609", "2704"}) {
        SCOPED_TRACE(code);
        const TCliResult result = RunCli({"--settings", settingsFile_, "--profile-file", ZARVEX_PROFILE_FILE,
                                          "-o", disk, "--profile", code, Clip("large.mkv")});
        EXPECT_EQ(result.Status, 1);
        EXPECT_NE(result.Err.find("No space left on device"), std::string::npos) << result.Err;
        EXPECT_TRUE(fs::is_empty(disk)) << "a part of the file was left";
        // Anything left is removed so the next profile starts on an empty disk even after a failed
        // check.
        for (const auto& left : fs::directory_iterator(disk))
            fs::remove(left.path());
    }
    // Unmounted at the end so the temporary folder can be removed.
    umount(disk.c_str());
}

TEST_F(CliBinaryTest, TwoJobsConvertTwoFilesAtOnceReportingJsonLines) {
    const TCliResult result = RunCli(Args({"--profile", "1", "--size", "320x240", "--jobs", "2", "--json",
                                           Clip("long1.mp4"), Clip("long2.mp4")}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::vector<QJsonObject> events;
    for (const std::string& line : result.OutLines())
        events.push_back(ParseObject(line));
    ASSERT_FALSE(events.empty());
    // The last line must be the summary, after every per-file event.
    EXPECT_EQ(events.back()["event"].toString(), "summary");
    EXPECT_EQ(events.back()["converted"].toInt(), 2);

    // Which file ends first depends on the machine; that the engine runs two at once is proven by
    // its own tests. Here each file reports its progress and its end.
    const auto reported = [&](const char* event, int task) {
        return std::any_of(events.begin(), events.end(), [&](const QJsonObject& e) {
            return e["event"].toString() == event && e["task"].toInt() == task;
        });
    };
    for (int task : {0, 1}) {
        EXPECT_TRUE(reported("progress", task)) << task;
        EXPECT_TRUE(reported("done", task)) << task;
    }
    // Each progress event must give a percentage from 0 to 100 and a size that is not negative.
    for (const QJsonObject& event : events) {
        if (event["event"].toString() != "progress") continue;
        EXPECT_GE(event["percent"].toDouble(), 0.0);
        EXPECT_LE(event["percent"].toDouble(), 100.0);
        EXPECT_GE(event["size"].toInteger(), 0);
    }
    EXPECT_TRUE(fs::exists(out_ + "/long1_(new).mp4"));
    EXPECT_TRUE(fs::exists(out_ + "/long2_(new).mp4"));
}

// Every --json line parses as strict JSON (nlohmann's reader refuses invalid UTF-8), and every file
// ends with one "done" naming its output and status, whether it converted or never opened.
TEST_F(CliBinaryTest, JsonLinesStayValidAndEveryFileEndsOnce) {
    const std::string oddName = folder_.Path("bad\xff\xfe name.mp4");
    // A copy of bars.mp4 under a name whose bytes are not valid UTF-8.
    fs::copy_file(Clip("bars.mp4"), oddName);
    const std::string missing = folder_.Path("missing.mp4");
    const TCliResult result =
        RunCli(Args({"--profile", "1", "--size", "160x120", "--json", oddName, missing, Clip("bars.mp4")}));
    // The missing file alone makes the status 1; the other two convert.
    EXPECT_EQ(result.Status, 1) << result.Err;

    std::vector<nlohmann::json> done;
    nlohmann::json summary;
    for (const std::string& line : result.OutLines()) {
        nlohmann::json event;
        ASSERT_NO_THROW(event = nlohmann::json::parse(line)) << line;
        if (event["event"] == "done") done.push_back(event);
        if (event["event"] == "summary") summary = event;
    }
    ASSERT_EQ(done.size(), 3u) << result.Out;
    // Sorting by "file" puts the done events in argument order however the files finished.
    std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a["file"] < b["file"]; });
    // The invalid bytes are replaced by U+FFFD; "file" tells which argument it was.
    EXPECT_EQ(done[0]["source"], folder_.Path("bad\xef\xbf\xbd\xef\xbf\xbd name.mp4"));
    EXPECT_EQ(done[0]["status"], "converted");
    EXPECT_EQ(done[0]["output"], out_ + "/bad\xef\xbf\xbd\xef\xbf\xbd name_(new).mp4");
    EXPECT_EQ(done[1]["source"], missing);
    EXPECT_EQ(done[1]["status"], "failed");
    // A file that never opened has a null output rather than a guessed name.
    EXPECT_TRUE(done[1]["output"].is_null());
    EXPECT_TRUE(done[1]["task"].is_null()) << "it never reached the engine";
    EXPECT_NE(done[1]["error"].get<std::string>().find("missing.mp4"), std::string::npos);
    EXPECT_EQ(done[2]["status"], "converted");
    EXPECT_EQ(done[2]["output"], out_ + "/bars_(new).mp4");
    EXPECT_EQ(summary["converted"], 2);
    EXPECT_EQ(summary["failed"], 1);
    // On disk the output keeps the source's raw bytes; only the JSON text carries the replacement
    // characters.
    EXPECT_TRUE(fs::exists(out_ + "/bad\xff\xfe name_(new).mp4"));
}

// zarvex-cli's run in this process, stopped or on a terminal as the test says.
struct TInProcessRun {
    int Status = -1;
    std::string Out, Err;
};
// Runs the command line inside this process, with string streams for stdout and stderr. The
// environment also carries the folder holding the binary, whether output goes to a terminal, and
// the stop callback.
TInProcessRun RunHere(const std::vector<std::string>& args, bool terminal, std::function<bool()> stop) {
    std::ostringstream out, err;
    const cli::TCliEnvironment environment{fs::path(ZARVEX_CLI).parent_path().string(), out, err, terminal,
                                           std::move(stop)};
    const int status = cli::RunCommandLine(args, environment);
    return {status, out.str(), err.str()};
}

// Ctrl+C while the first of three files converts: that one is stopped (its output finished), the
// others never start and say so.
TEST_F(CliBinaryTest, AStopTellsStoppedFilesFromThoseNeverStarted) {
    const TInProcessRun run = RunHere(
        Args({"--profile", "1", "--size", "320x240", Clip("long1.mp4"), Clip("long2.mp4"), Clip("bars.mp4")}),
        false, [] { return true; });
    EXPECT_EQ(run.Status, 1);
    // Stopped and not-started files are counted apart from converted and failed ones, and together
    // they still make the status 1.
    EXPECT_EQ(run.Out, "STOPPED " + Clip("long1.mp4") + " -> " + out_ + "/long1_(new).mp4\n" +
                           "NOT STARTED " + Clip("long2.mp4") + "\nNOT STARTED " + Clip("bars.mp4") +
                           "\n3 file(s): 0 converted, 0 failed, 1 stopped, 2 not started\n");
    EXPECT_NE(run.Err.find(Clip("long2.mp4") + ": not started"), std::string::npos) << run.Err;
    // A stopped file's output is finished and has a positive duration.
    EXPECT_GT(Probe(out_ + "/long1_(new).mp4").Seconds, 0.0) << "the stopped file's output plays";
    EXPECT_FALSE(fs::exists(out_ + "/long2_(new).mp4"));
}

// A line break or an escape sequence in a name cannot break or rewrite the progress lines.
TEST_F(CliBinaryTest, TerminalLinesShowControlCharactersEscaped) {
    const std::string name = folder_.Path("two\nlines\x1b[2J.mp4");
    fs::copy_file(Clip("bars.mp4"), name);
    // With terminal set, per-file progress lines go to stderr.
    const TInProcessRun run = RunHere(Args({"--profile", "1", "--size", "160x120", name}), true, nullptr);
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The first stderr line is the file's "waiting" line. Its newline and escape byte appear as
    // the escapes \n and \x1b, so the line cannot break or clear the screen.
    EXPECT_EQ(run.Err.rfind("two\\nlines\\x1b[2J.mp4 waiting\n", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("two\\nlines\\x1b[2J.mp4 converted"), std::string::npos) << run.Err;
    // No raw escape byte reaches stdout either.
    EXPECT_EQ(run.Out.find('\x1b'), std::string::npos) << run.Out;
}

// --save with a settings file that cannot be written: the reason, and nothing converted.
TEST_F(CliBinaryTest, ChoicesThatCannotBeSavedConvertNothingAndSayWhy) {
    // Writing a key makes sure the settings file exists before it is made read-only.
    TIniFile(settingsFile_).WriteString("settings", "FormatCode", "1");
    fs::permissions(settingsFile_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const TCliResult result = RunCli(Args({"--save", "--profile", "1", "--volume", "150", Clip("bars.mp4")}));
    EXPECT_EQ(result.Status, 1);
    // A save failure stops the run before any conversion, with status 1 and the writer's own
    // message.
    EXPECT_EQ(result.Err, "zarvex-cli: cannot save the choices: Unable to write to " + settingsFile_ +
                              ": the file is read-only; nothing was converted\n");
    EXPECT_FALSE(fs::exists(out_ + "/bars_(new).mp4"));
}

}  // namespace
}  // namespace zarvex::test
