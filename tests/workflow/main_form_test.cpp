#include "workflow/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_paths.h"
#include "app/ini_file.h"
#include "engine/services/ffmpeg_loader.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zarvex-main-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        settingsFile = (folder / "zarvexvideoaudioconverter.ini").string();
    }
    void TearDown() override {
        form.reset();
        fs::remove_all(folder);
    }

    void WriteSettings(const std::string& text) { std::ofstream(settingsFile) << text; }
    std::string SettingsText() const {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TfrmMain& Open(TFFmpegLoader* loader = nullptr) {
        form = std::make_unique<TfrmMain>(
            TMainFormEnvironment{folder.string() + "/", settingsFile, &messages, &desktop, loader});
        form->show();
        return *form;
    }

    fs::path folder;
    std::string settingsFile;
    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
    std::unique_ptr<TfrmMain> form;
};

TEST_F(MainFormTest, FirstShowWithoutSettingsUsesTheDefaults) {
    TfrmMain& main = Open();
    EXPECT_EQ(main.CurrentTheme(), 0);
    EXPECT_EQ(main.OutputFolderBox()->text().toStdString(), DefaultOutputFolder());
    EXPECT_EQ(main.VolumeBar()->value(), 0);
    EXPECT_EQ(main.VolumeBar()->maximum(), 128);
    EXPECT_FALSE(main.MuteBox()->isChecked());
    EXPECT_EQ(main.FormatCode(), 1);
    EXPECT_EQ(main.windowTitle().toStdString(), "Zarvex Video to Audio Converter 3.300 ");
    EXPECT_FALSE(fs::exists(settingsFile)) << "showing the window must not write settings";
}

TEST_F(MainFormTest, FirstShowAppliesStoredSettings) {
    WriteSettings("[settings]\nskinIndex=3\nvolume=200\nmute=1\nOutPutDir=/srv/out\nFormatCode=2201\n");
    TfrmMain& main = Open();
    EXPECT_EQ(main.CurrentTheme(), 3);
    EXPECT_EQ(main.VolumeBar()->value(), 64) << "a volume outside 0..128 shows as 64";
    EXPECT_TRUE(main.MuteBox()->isChecked());
    EXPECT_EQ(main.OutputFolderBox()->text(), "/srv/out");
    EXPECT_EQ(main.FormatCode(), 2201);
}

TEST_F(MainFormTest, SkinMenuChecksTheStoredThemeAndIgnoresUnknownIndexes) {
    const struct {
        const char* Settings;
        int Theme;    // theme in use after start
        int Checked;  // item checked when the menu opens, -1 for none
    } cases[] = {
        {"", 0, 0},
        {"[settings]\nskinIndex=5\n", 5, 5},
        {"[settings]\nskinIndex=9\n", 0, -1},
    };
    for (const auto& c : cases) {
        WriteSettings(c.Settings);
        TfrmMain& main = Open();
        emit main.SkinMenu()->aboutToShow();
        EXPECT_EQ(main.CurrentTheme(), c.Theme) << c.Settings;
        for (int theme = 0; theme < ThemeCount; ++theme)
            EXPECT_EQ(main.SkinAction(theme)->isChecked(), theme == c.Checked) << c.Settings << theme;
    }
}

TEST_F(MainFormTest, ChoosingASkinStoresItAndChoosingTheCheckedOneDoesNothing) {
    WriteSettings("[settings]\nskinIndex=2\n");
    TfrmMain& main = Open();
    emit main.SkinMenu()->aboutToShow();

    main.SkinAction(2)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.SkinAction(2)->isChecked());
    EXPECT_EQ(SettingsText(), "[settings]\nskinIndex=2\n");

    main.SkinAction(6)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.CurrentTheme(), 6);
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "skinIndex", -1), 6);
    for (int theme = 0; theme < ThemeCount; ++theme)
        EXPECT_EQ(main.SkinAction(theme)->isChecked(), theme == 6);
}

TEST_F(MainFormTest, ExitQuestionNoKeepsTheWindowYesCloses) {
    TfrmMain& main = Open();
    main.LogMemo()->appendPlainText("kept");
    messages.Answer(TMsgResult::No);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.LogMemo()->toPlainText(), "kept");
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Title, "Warning");
    EXPECT_EQ(messages.Boxes()[0].Text, "Do you really want to exit?");
    EXPECT_EQ(messages.Boxes()[0].Icon, TMsgIcon::Question);
    EXPECT_EQ(messages.Boxes()[0].Buttons, TMsgButtons::YesNo);

    messages.Answer(TMsgResult::Yes);
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainFormTest, CloseWithoutAskingSkipsTheQuestion) {
    TfrmMain& main = Open();
    main.CloseWithoutAsking();
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(MainFormTest, LibraryLoadFailureGoesToTheLogAndStartUpGoesOn) {
    std::vector<TLibraryItem> table = DefaultLibraryTable();
    for (TLibraryItem& item : table)
        if (item.Index == liAVFormat) item.RuntimeMajor = [] { return 58; };
    TFFmpegLoader loader(table);

    TfrmMain& main = Open(&loader);
    EXPECT_TRUE(main.isVisible());
    const std::string log = main.LogMemo()->toPlainText().toStdString();
    EXPECT_EQ(log, loader.LastError());
    EXPECT_EQ(log.rfind("Load library libavformat.so.", 0), 0u) << log;
    EXPECT_FALSE(main.LogMemo()->isVisible());
}

}  // namespace
}  // namespace zarvex
