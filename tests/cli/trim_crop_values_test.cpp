// --trim and --crop leave the record the Trim and Crop windows leave for the same choices.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/job_preparation.h"
#include "editing/crop_rules.h"
#include "editing/trim_rules.h"
#include "media_reading.h"
#include "probe/av_probe.h"
#include "test_media.h"

namespace zarvex::cli {
namespace {

TEST(TrimCropValues, TheCommandLineStoresWhatTheWindowsStore) {
    testmedia::LoadEngineLibraries();
    testmedia::TTempFolder folder;
    testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();  // 2 s
    media.Video->Width = 640;
    media.Video->Height = 480;
    const std::string clip = testmedia::MakeMedia(media, folder.Path("vga.mp4"));
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(clip)) << probe.LastError();
    TFileStreamInfo info;
    probe.GetFileStreamInfo(info);
    const std::int64_t d = info.Duration;  // what the trim window's player reports too
    ASSERT_GT(d, 1'900'000);

    // The crop window's margins Up 10, Left 20, Down 4, Right 6, and its start and end.
    TlvFilesRecord window;
    StoreCrop(window, {10, 20, 4, 6}, CropPictureRect({640, 480}), {640, 480});
    const struct {
        std::int64_t Start, Length;  // typed
        std::int64_t WindowStart, WindowEnd;
    } trims[] = {
        {500'000, 1'250'000, 500'000, 1'750'000},
        {500'000, 0, 500'000, d},                      // to the end
        {0, d, 0, d},                                  // the whole source: no trim stored
        {1'000'000, 5'000'000, 1'000'000, 6'000'000},  // past the end: to the end
    };
    for (const auto& t : trims) {
        TCliOptions options;
        options.Files = {clip};
        options.Profile = "2602";
        options.SettingsFile = folder.Path("settings.ini");
        options.ProfileFile = ZARVEX_PROFILE_FILE;
        options.Action = TCliOptions::PrintJob;
        options.Trim = TTrim{t.Start, t.Length};
        options.Crop = TCropMargins{window.CropTop, window.CropLeft, window.CropBottom, window.CropRight};
        std::ostringstream err;
        const TPreparation prepared = PrepareJobs(options, folder.Path(""), err);
        ASSERT_EQ(prepared.Files.size(), 1u) << prepared.Error << err.str();
        const TlvFilesRecord& row = prepared.Files[0].Row;

        const TTrimFields fields = *TrimFieldsFor({t.WindowStart, t.WindowEnd, d});
        EXPECT_EQ(row.TrimStart, fields.TrimStart) << t.Start << "," << t.Length;
        EXPECT_EQ(row.TrimEnd, fields.TrimEnd) << t.Start << "," << t.Length;
        EXPECT_EQ((TCropMargins{row.CropTop, row.CropLeft, row.CropBottom, row.CropRight}),
                  (TCropMargins{window.CropTop, window.CropLeft, window.CropBottom, window.CropRight}));
        // Margins the crop window shows, which its OK turns into the same crop again.
        const TCropMargins shown{row.CropEditTop, row.CropEditLeft, row.CropEditBottom, row.CropEditRight};
        EXPECT_EQ(SourceCrop(shown, CropPictureRect({640, 480}), {640, 480}),
                  (TCropMargins{window.CropTop, window.CropLeft, window.CropBottom, window.CropRight}));
    }
}

}  // namespace
}  // namespace zarvex::cli
