// The folder chooser opens at the folder it is given, with the way to it open.
#include "workflow/directory_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "core/message_box.h"
#include "test_media.h"

namespace zarvex {
namespace {

// The folder sits three levels deep, so the chooser has to open several ancestors to show it. The
// selection is compared with the same string that was passed in.
TEST(DirectoryForm, OpensAtTheGivenFolderAndHomeIsOneClickAway) {
    testmedia::TTempFolder folder;
    const std::string deep = folder.Path("a/b/c");
    std::filesystem::create_directories(deep);
    TScriptedMessageBox messages;
    TfmDirectory chooser(messages, "Zarvex Video Converter", nullptr);
    chooser.SelectFolder(deep);
    chooser.show();
    EXPECT_EQ(chooser.SelectedFolder(), deep);
    const QModelIndex current = chooser.Tree()->currentIndex();
    // Walks from the current item's parent up to the root, whose index is invalid, checking each
    // ancestor on the way; the streamed name shows which one was left collapsed.
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        EXPECT_TRUE(chooser.Tree()->isExpanded(parent)) << parent.data().toString().toStdString();
    // Scrolling may finish after show returns, so this polls for up to 5000 ms until the current
    // row's rectangle overlaps the viewport.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return chooser.Tree()->visualRect(current).intersects(chooser.Tree()->viewport()->rect()); },
        5000))
        << "scrolled into view";

    chooser.findChild<QPushButton*>(QStringLiteral("btnHome"))->click();
    EXPECT_EQ(chooser.SelectedFolder(), QDir::homePath().toStdString());
}

}  // namespace
}  // namespace zarvex
