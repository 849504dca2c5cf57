#pragma once

// A window with the option editors (or the settings dialog) over the shipped profile file and a
// settings file of its own, a scripted message box and a beep that only counts; the user's
// actions on the editors as key presses and picks from the drop-down lists.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "media_reading.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/option_editors.h"
#include "test_media.h"

namespace zarvex {

using TKeys = std::map<std::string, std::string>;

// The fields of a job the editors decide, by their engine option names; unset ones are left out.
inline TKeys JobFacts(const TJob& job) {
    const TOutputOptions& o = job.Output;
    TKeys facts;
    const auto text = [&](const char* name, const std::string& value) {
        if (!value.empty()) facts[name] = value;
    };
    const auto number = [&](const char* name, int value) {
        if (value >= 0) facts[name] = std::to_string(value);
    };
    text("vcodec", o.VideoCodec);
    text("vpre", o.VideoPreset);
    text("s", o.FrameSize);
    text("aspect", o.AspectRatio);
    text("vf", o.VideoFilters);
    text("r", o.FrameRate);
    number("vb", o.VideoBitrate);
    text("acodec", o.AudioCodec);
    number("ab", o.AudioBitrate);
    number("ar", o.AudioSampleRate);
    number("ac", o.AudioChannels);
    number("vol", o.AudioVolume);
    return facts;
}

class TOptionEditorsFixture : public testing::Test {
public:  // the case tables' actions reach the fixture through a reference
    void SetUp() override {
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        elsewhere = new QLineEdit(window.get());
        elsewhere->setObjectName(QStringLiteral("elsewhere"));
        layout->addWidget(elsewhere);
    }
    void TearDown() override { window.reset(); }

    TOptionEditorsEnvironment Environment() {
        return {settingsFile, ZARVEX_PROFILE_FILE, &messages, "Zarvex", [this] { ++beeps; }};
    }
    // The main window's editors, showing a profile.
    TOptionEditors& ShowMain(int code) {
        editors = new TOptionEditors(TOptionEditors::THost::MainWindow, Environment(), window.get());
        layout->addWidget(editors);
        Activate(window.get());
        editors->Reload(code);
        return *editors;
    }
    static void Activate(QWidget* shown) {
        shown->show();
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
    }

    QComboBox* Combo(TOptionEditor editor, QWidget* in = nullptr) const {
        QComboBox* combo =
            (in ? in : window.get())->findChild<QComboBox*>(QString::fromLatin1(EditorInfo(editor).Name));
        EXPECT_NE(combo, nullptr) << EditorInfo(editor).Name;
        return combo;
    }
    static QStringList Items(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // The user's actions. A pick goes through the drop-down list (arrow keys and Return).
    static void Pick(QComboBox* combo, int index) {
        combo->setFocus(Qt::MouseFocusReason);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        // The list may flash the picked entry before it closes. A desktop gives the window back
        // its activation when the list closes; offscreen does not.
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->window()->isVisible(); }));
        Activate(combo->window());
    }
    // Replaces the editor's text key by key.
    static void Type(QComboBox* combo, const QString& text) {
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
    }
    static void Clear(QComboBox* combo) {
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Backspace);
    }
    static void Paste(QComboBox* combo, const QString& text) {
        QApplication::clipboard()->setText(text);
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
    }
    // The focus goes to another control.
    void Leave() {
        elsewhere->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TScriptedMessageBox::Shown& box : messages.Boxes())
            texts.push_back(box.Title + ": " + box.Text);
        return texts;
    }
    TKeys Section(int code) const {
        const TIniFile settings(settingsFile);
        TKeys keys;
        for (const std::string& key : settings.ReadSection(ProfileSection(code)))
            keys[key] = settings.ReadString(ProfileSection(code), key, "");
        return keys;
    }
    std::string SettingsText() const {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The job a Start (and zarvex-cli --print-job) builds from the stored choices for a 640x360
    // clip with sound: the same probe, output naming and job builder.
    TKeys Job(int code) const {
        TIniFile settings(settingsFile);
        const TProfileFile profiles(ZARVEX_PROFILE_FILE);
        TScriptedMessageBox questions;
        TJobRun run(settings, profiles, questions);
        run.SetOutputFolder(folder.Path() + "/");
        TlvFilesRecord row;
        row.SourceFile = WideClip();
        const TRowJob built = run.Build(row, code);
        EXPECT_TRUE(built.Job) << built.Error;
        EXPECT_TRUE(questions.Boxes().empty());
        return built.Job ? JobFacts(*built.Job) : TKeys{};
    }
    static const std::string& WideClip() {
        static const testmedia::TTempFolder clips;
        static const std::string clip = [] {
            testmedia::LoadEngineLibraries();
            testmedia::TMediaDescription wide = testmedia::BarsAndToneDescription();
            wide.Seconds = 1.0;
            wide.Video->Width = 640;
            wide.Video->Height = 360;
            return testmedia::MakeMedia(wide, clips.Path("wide.mp4"));
        }();
        return clip;
    }

    testmedia::TTempFolder folder;
    std::string settingsFile = folder.Path("settings.ini");
    TScriptedMessageBox messages;
    int beeps = 0;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* elsewhere = nullptr;
    TOptionEditors* editors = nullptr;
};

}  // namespace zarvex
