// The "Preference" window over its settings file: what it shows, its interlocks by clicks, and what
// it writes.
#include "workflow/preference_form.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "core/app_paths.h"
#include "core/desktop.h"
#include "main_form_fixture.h"
#include "test_media.h"

namespace zarvex {
namespace {

// Members initialize in declaration order, so form_ comes last: the settings path and both stubs
// must exist when its initializer runs.
class PreferenceFormTest : public testing::Test {
protected:
    // Reads the whole settings file back so tests compare exactly what the form wrote, key order
    // included.
    std::string Text() const {
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    template <class T>
    T* Find(const char* name) {
        // Looks up by object name; on a miss the failure names the widget and null is returned.
        T* widget = form_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Any button kind is found through QAbstractButton, and click() emits the same signals a user
    // click does.
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    // Shows the window as "&Preference" does, runs the actions inside it, and returns once it closed.
    void ShowAndDo(const std::function<void()>& actions) {
        // exec() blocks until the dialog closes, so the actions are queued to run inside its event
        // loop; each test ends them with OK or Cancel, which closes the dialog and lets exec()
        // return.
        QTimer::singleShot(0, &form_, actions);
        form_.exec();
    }

    testmedia::TTempFolder folder_;
    std::string file_ = folder_.Path("settings.ini");
    TScriptedFolderChooser folders_;
    TRecordingDesktop desktop_;
    // No parent, so it is a top-level dialog.
    TfrmPreference form_{file_, folders_, desktop_, nullptr};
};

TEST_F(PreferenceFormTest, StoredZerosShowClearAndClicksKeepOneOfEachPair) {
    // snapSmallSize and snapBmp are missing from the file and show checked.
    std::ofstream(file_) << "[settings]\nsnapFullSize=0\nsnapJpg=0\njpgCmp=45\npriority=2\n";
    ShowAndDo([&] {
        EXPECT_EQ(form_.size(), QSize(480, 390));
        EXPECT_FALSE(Find<QCheckBox>("ckFullSize")->isChecked()) << "the file says 0";
        EXPECT_TRUE(Find<QCheckBox>("ckSmallSize")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>("ckJpg")->isChecked());
        EXPECT_FALSE(Find<QSpinBox>("spedCmp")->isEnabled()) << "no JPEG, no quality";
        EXPECT_EQ(Find<QSlider>("trcCmp")->value(), 45);
        // priority=2 selects the third radio button in the group.
        EXPECT_TRUE(Find<QGroupBox>("rdGrpPriority")->findChildren<QRadioButton*>()[2]->isChecked());

        // Full size is clear, so clearing small size would leave no size and the click is undone.
        Click("ckSmallSize");  // the only size: it stays
        EXPECT_TRUE(Find<QCheckBox>("ckSmallSize")->isChecked());
        Click("ckFullSize");
        Click("ckSmallSize");  // now it may go
        EXPECT_FALSE(Find<QCheckBox>("ckSmallSize")->isChecked());
        Click("ckJpg");
        EXPECT_TRUE(Find<QSpinBox>("spedCmp")->isEnabled());
        // Moving the slider is enough to change the spin box, whose own text cannot be typed into.
        Find<QSlider>("trcCmp")->setValue(80);
        EXPECT_EQ(Find<QSpinBox>("spedCmp")->value(), 80) << "the slider moves the spin box";
        EXPECT_TRUE(Find<QSpinBox>("spedCmp")->findChild<QLineEdit*>()->isReadOnly()) << "arrows only";
        Click("btnOk");
    });
    // Keys already in the file keep their place with new values, and missing ones are appended in
    // the order the form writes them.
    EXPECT_EQ(Text(), "[settings]\nsnapFullSize=1\nsnapJpg=1\njpgCmp=80\npriority=2\nsnapOutPutDir=" +
                          DefaultOutputFolder() + "\nsnapBmp=1\nsnapSmallSize=0\ncheckUpdates=1\n");
}

TEST_F(PreferenceFormTest, DefaultThenCancelWritesNothing) {
    // The folder is stored under the capital-S key, which the reader also accepts.
    std::ofstream(file_) << "[settings]\nSnapOutPutDir=/srv/snaps\njpgCmp=70\n";
    const std::string before = Text();
    ShowAndDo([&] {
        // Default only changes the controls; the Cancel that follows leaves the file exactly as it
        // was.
        Click("btnDefault");
        EXPECT_EQ(Find<QLineEdit>("edtSnapDirectory")->text().toStdString(), DefaultOutputFolder());
        EXPECT_EQ(Find<QSpinBox>("spedCmp")->value(), 20);
        EXPECT_FALSE(Find<QCheckBox>("ckJpg")->isChecked());
        Click("btnCancel");
    });
    EXPECT_EQ(Text(), before);
}

TEST_F(PreferenceFormTest, BrowsWritesTheChosenFolderAtOnceAndOpenShowsIt) {
    // The scripted chooser answers the first Browse with this folder.
    folders_.Answers = {"/srv/pictures"};
    ShowAndDo([&] {
        Click("btnBrows");
        EXPECT_EQ(Find<QLineEdit>("edtSnapDirectory")->text(), "/srv/pictures");
        Click("btnOpen");
        Click("btnCancel");
    });
    // The chooser opens at the folder then shown, which is the default because the file held none.
    EXPECT_EQ(folders_.Starts, (std::vector<std::string>{DefaultOutputFolder()}));
    // Browse writes only the folder key and does so at once, so the later Cancel cannot undo it.
    EXPECT_EQ(Text(), "[settings]\nsnapOutPutDir=/srv/pictures\n") << "written although cancelled";
    // Open hands the folder now in the edit box to the desktop.
    EXPECT_EQ(desktop_.Opened, (std::vector<std::string>{"/srv/pictures"}));
}

}  // namespace
}  // namespace zarvex
