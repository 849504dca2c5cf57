#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/desktop.h"
#include "core/message_box.h"
#include "core/shut_down.h"
#include "fake_source_opener.h"
#include "qt_pump.h"
#include "workflow/folder_chooser.h"
#include "workflow/main_form.h"
#include "workflow/source_dialog.h"

namespace zarvex {

// Answers "Brows" from a script: each call takes the next folder ("" is a cancel).
class TScriptedFolderChooser : public IFolderChooser {
public:
    std::string ChooseFolder(const std::string& start) override {
        Starts.push_back(start);
        if (Answers.empty()) return {};
        std::string folder = Answers.front();
        Answers.erase(Answers.begin());
        return folder;
    }
    std::vector<std::string> Answers;
    std::vector<std::string> Starts;
};

// A main window over a fresh executable folder with its settings file, a scripted message box
// and desktop, a scripted open dialog and folder chooser, a shut-down that only counts and,
// unless a test asks for the real probe, a fake opener.
class TMainFormFixture : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zarvex-main-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        settingsFile = (folder / "zarvexvideoaudioconverter.ini").string();
    }
    void TearDown() override {
        form.reset();
        std::filesystem::remove_all(folder);
    }

    // The window's menu item with this caption.
    static QAction* MenuItem(TfrmMain& main, const char* caption) {
        for (QAction* item : main.findChildren<QAction*>())
            if (item->text() == caption) return item;
        throw std::runtime_error(caption);
    }
    void WriteSettings(const std::string& text) { std::ofstream(settingsFile) << text; }
    std::string SettingsText() const {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TfrmMain& Open(TFFmpegLoader* loader = nullptr, ISourceOpener* opener = nullptr) {
        form = std::make_unique<TfrmMain>(TMainFormEnvironment{
            folder.string() + "/", settingsFile, &messages, &desktop, loader, &dialog,
            opener ? opener : &fakeOpener, &shutDown, &folderChooser, nullptr, updateCheck});
        form->show();
        return *form;
    }

    std::filesystem::path folder;
    std::string settingsFile;
    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
    TScriptedSourceDialog dialog;
    TFakeSourceOpener fakeOpener;
    TRecordingShutDown shutDown;  // never the real one
    TScriptedFolderChooser folderChooser;
    std::optional<TDownloadLimits> updateCheck;  // none: no update check at the first show
    std::unique_ptr<TfrmMain> form;
};

}  // namespace zarvex
