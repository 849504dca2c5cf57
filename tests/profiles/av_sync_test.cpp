// Sound and picture stay in step with every container, codec, frame rate and sample rate the shipped
// profiles use: a clip that flashes white and beeps at 1, 3 and 5 s converts with one profile of
// each combination, as a fresh installation preselects it, and is decoded back as a player meets
// it. One case per combination, so that ctest runs them side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "engine/component/viroza_vor.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"
#include "profiles/profile_file.h"
#include "sync_marks.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TSyncMarks;

// How well the onset of a flash or a beep can be read back through lossy codecs.
constexpr double kOnset = 0.005;
// Sound against picture may move this far from the source's (seconds); beyond 45 ms of sound
// ahead of the picture viewers notice.
constexpr double kInStep = 0.020;
// The longest priming of an audio encoder that a container without time stamps of its own cannot
// mark: sound-only files start that much later at most (a WMA frame at 44.1 kHz).
constexpr double kUnmarkedPriming = 2048.0 / 44100;

struct TSyncCase {
    int Code = 0;
    std::string Combination;  // container, extension, video encoder, frame rate, audio encoder, rate
};

void PrintTo(const TSyncCase& c, std::ostream* out) {
    *out << c.Code << " " << c.Combination;
}

// The first profile of each combination, in catalogue order.
std::vector<TSyncCase> SyncCases() {
    const TProfileFile profiles{ZARVEX_PROFILE_FILE};
    std::vector<TSyncCase> cases;
    std::set<std::string> seen;
    for (const int code : CatalogueProfileCodes()) {
        const TProfileSection profile = profiles.Read(code);
        std::string combination = profile.Format + " ." + profile.FileExt;
        for (const TProfileList list : {TProfileList::VideoEncoder, TProfileList::FrameRate,
                                        TProfileList::AudioEncoder, TProfileList::SampleRate})
            combination += " " + profile.PreselectedEntry(list).value_or("-");
        if (seen.insert(combination).second) cases.push_back({code, combination});
    }
    return cases;
}

class AvSyncTest : public testing::TestWithParam<TSyncCase> {
protected:
    static void SetUpTestSuite() {
        clips_ = new testmedia::TTempFolder;
        clip_ = testmedia::MakeFlashAndBeep(clips_->Path("flash.mp4"));
        source_ = testmedia::ReadSyncMarks(clip_);
    }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(source_.Flashes.size(), std::size(testmedia::FlashSeconds));
        ASSERT_EQ(source_.Beeps.size(), std::size(testmedia::FlashSeconds));
        ASSERT_TRUE(engine_.LoadLibraries()) << engine_.LastError();
        settings_.WriteString(settings::Section, settings::OutputDir, folder_.Path("out"));
        engine_.SetOnTerminate([this](TCustomVIrozaVOR&, const TTerminateInfo& info) {
            if (info.TaskIndex >= 0) terminated_ = info;
        });
    }

    // The clip converted with the profile; empty after a failure.
    std::string Convert(int code) {
        TlvFilesRecord row;
        row.SourceFile = clip_;
        TRowJob built = TJobRun(settings_, profiles_, messages_).Build(row, code);
        EXPECT_TRUE(built.Job) << built.Error;
        if (!built.Job) return {};
        const TSubmission submitted = SubmitJob(engine_, *built.Job);
        EXPECT_GE(submitted.TaskIndex, 0) << submitted.Error;
        if (submitted.TaskIndex < 0) return {};
        engine_.StartTask(0);
        EXPECT_TRUE(terminated_ && terminated_->Finished && !terminated_->Failed)
            << (terminated_ ? terminated_->ErrorMessage : "no termination");
        return terminated_ && terminated_->Finished ? built.Job->OutputFile : std::string();
    }

    static testmedia::TTempFolder* clips_;
    static std::string clip_;
    static TSyncMarks source_;
    testmedia::TTempFolder folder_;
    TIniFile settings_{folder_.Path("settings.ini")};
    const TProfileFile profiles_{ZARVEX_PROFILE_FILE};
    TScriptedMessageBox messages_;
    TVIrozaVOR engine_;
    std::optional<TTerminateInfo> terminated_;
};

testmedia::TTempFolder* AvSyncTest::clips_ = nullptr;
std::string AvSyncTest::clip_;
TSyncMarks AvSyncTest::source_;

TEST_P(AvSyncTest, FlashesAndBeepsStayInStep) {
    const std::string output = Convert(GetParam().Code);
    ASSERT_FALSE(output.empty());
    const TSyncMarks marks = testmedia::ReadSyncMarks(output);
    ASSERT_EQ(marks.Beeps.size(), source_.Beeps.size());
    if (!marks.HasVideo) {
        // Sound only: the beeps lie where the source has them, later only by a priming that the
        // container cannot mark.
        for (std::size_t i = 0; i < marks.Beeps.size(); ++i) {
            EXPECT_GE(marks.Beeps[i] - source_.Beeps[i], -kOnset) << "beep " << i;
            EXPECT_LE(marks.Beeps[i] - source_.Beeps[i], kUnmarkedPriming + kOnset) << "beep " << i;
        }
        return;
    }
    ASSERT_EQ(marks.Flashes.size(), source_.Flashes.size());
    for (std::size_t i = 0; i < marks.Flashes.size(); ++i) {
        SCOPED_TRACE("flash " + std::to_string(i) + " of a picture every " +
                     std::to_string(marks.FramePeriod * 1000) + " ms");
        // Beep minus flash against the source's: the sound neither leads nor lags, and the picture
        // never shows before its time on the sound's time line (a frame from the source's future).
        const double moved = marks.Offsets()[i] - source_.Offsets()[i];
        EXPECT_LE(std::fabs(moved), kInStep);
        EXPECT_LE(moved, kOnset);
        // Nor before its time on the pictures' own time line.
        EXPECT_GE(marks.Flashes[i] - marks.FirstPicture, source_.Flashes[i] - source_.FirstPicture - 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedProfiles, AvSyncTest, testing::ValuesIn(SyncCases()),
                         [](const testing::TestParamInfo<TSyncCase>& info) {
                             return "Code" + std::to_string(info.param.Code);
                         });

}  // namespace
}  // namespace zarvex
