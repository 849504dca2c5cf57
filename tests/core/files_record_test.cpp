/*
 * Checks the record MakeFilesRecord builds for a newly added file. The index, paths and zoom mode
 * are stored as passed, the duration is cut to whole seconds, and the trim, crop, effect and mark
 * fields start at their initial values.
 */
#include "core/files_record.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(FilesRecordTest, ANewFileStartsUntrimmedUncroppedAndWithNeutralEffects) {
    const TlvFilesRecord record =
        MakeFilesRecord(2, "/media/clip.avi", "/out/clip_(new).mp4", 59'900'000, "lbox");
    EXPECT_EQ(record.ItemIndex, 2);
    EXPECT_EQ(record.SourceFile, "/media/clip.avi");
    EXPECT_EQ(record.TargetFile, "/out/clip_(new).mp4");
    // The value is truncated, not rounded: it gives 59 even though 59.9 is nearer 60.
    EXPECT_EQ(record.Duration, 59) << "59.9 seconds show as 59";
    EXPECT_EQ(record.ZoomMode, "lbox");
    EXPECT_EQ(record.TrimStart, 0);
    EXPECT_EQ(record.TrimEnd, 0);
    EXPECT_EQ(record.CropTop + record.CropLeft + record.CropBottom + record.CropRight, 0);
    // Any other value switches the per-frame effects on for the file.
    EXPECT_EQ(record.Brightness, 255);
    EXPECT_EQ(record.Contrast, 0);
    EXPECT_EQ(record.Saturation, 255);
    EXPECT_EQ(record.Exposure, 0);
    EXPECT_TRUE(record.MarkText.empty() && record.MarkImage.empty());
    EXPECT_EQ(record.MarkImageAlpha, 168);
    EXPECT_EQ(record.MarkTransparentStyle, 1);
    EXPECT_EQ(record.MarkFont.Name, "MS Sans Serif");
    EXPECT_EQ(record.MarkFont.Size, 8);
    EXPECT_EQ(record.MarkFont.Colour, 0x000000u);
}

}  // namespace
}  // namespace zarvex
