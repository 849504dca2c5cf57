/*
 * Checks the Qt model, view and delegate built over a TFileList. The model has to follow changes
 * made directly on the list. The header keeps its captions and minimum widths. Clicks and keys
 * toggle or select according to the delegate's check-box rectangle. Rows paint in the theme's
 * colours, and drops pass on only local paths. The fixture's list must be declared before the
 * model, because members are initialised in declaration order and the model is built on the list.
 */
#include "workflow/file_list_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "workflow/file_list_colours.h"
#include "workflow/file_list_delegate.h"
#include "workflow/file_list_model.h"

namespace zarvex {
namespace {

// A shown view of a list of rows "/m/0.avi", "/m/1.avi", ...
class FileListViewTest : public testing::Test {
protected:
    void SetUp() override {
        view.setModel(&model);
        // Runs after setModel so that it sizes the model's five columns.
        view.ResetColumns();
        view.resize(520, 200);
        view.show();
    }
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            // Names follow list.Count(), so repeated calls keep numbering from where the list
            // ends.
            const std::string name = std::to_string(list.Count());
            list.Append(
                MakeFilesRecord(0, "/m/" + name + ".avi", "/out/" + name + "_(new).mp4", 3'000'000, "lbox"));
        }
    }
    QRect RowRect(int row) const { return view.visualRect(model.index(row, 0)); }
    QImage Picture() {
        // Paints synchronously before grabbing, so the picture shows the latest theme, selection
        // and focus.
        view.viewport()->repaint();
        return view.viewport()->grab().toImage();
    }

    TFileList list;
    TFileListModel model{list};
    TFileListView view;
};

TEST_F(FileListViewTest, ModelFollowsEveryChangeOfTheList) {
    // Fatal mode aborts the test at the first breach of the model's consistency rules during the
    // list changes below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddRows(3);
    list.SetProgress(1, "Failed", "Invalid data found when processing input");
    // New rows start checked, so reversing leaves all three unchecked.
    list.ReverseCheck();
    // Former row 1, with its "Failed" tip, becomes row 0.
    list.Remove(0);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), "/m/1.avi");
    EXPECT_EQ(model.index(0, 3).data().toString(), "1_(new).mp4");
    EXPECT_EQ(model.index(0, 4).data(Qt::ToolTipRole).toString(), "Invalid data found when processing input");
    EXPECT_EQ(model.index(0, 3).data(Qt::ToolTipRole).toString(), "/out/1_(new).mp4");
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(model.index(0, 1).data(Qt::CheckStateRole).isValid()) << "one check box per row";
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    list.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(FileListViewTest, ColumnsHaveTheirCaptionsAndWidthsAndFixedHeaders) {
    const struct {
        const char* Caption;
        int Width;
    } columns[] = {
        {"Source", 140}, {"Length", 65}, {"Trimmed Length", 90}, {"Destination File", 120}, {"Progress", 60}};
    ASSERT_EQ(model.columnCount(), 5);
    // Column 1 is widened by hand first, so the checks below prove that ResetColumns restores the
    // widths.
    view.header()->resizeSection(1, 200);
    view.ResetColumns();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), columns[i].Caption);
        // The designed width at least, and the whole caption in this platform's font.
        const int caption =
            view.header()->fontMetrics().horizontalAdvance(QString::fromLatin1(columns[i].Caption));
        // Each column must be at least its designed width, or its caption's width if that is
        // wider.
        EXPECT_GE(view.header()->sectionSize(i), std::max(columns[i].Width, caption)) << columns[i].Caption;
    }
    EXPECT_FALSE(view.header()->sectionsClickable());
    EXPECT_FALSE(view.header()->stretchLastSection());
}

TEST_F(FileListViewTest, TheCheckBoxOrTheSpaceBarTogglesARowAndADoubleClickElsewherePlaysIt) {
    AddRows(3);
    QSignalSpy played(&view, &TFileListView::RowDoubleClicked);
    const QPoint box = TFileListDelegate::CheckBoxRect(RowRect(1)).center();
    // 40 pixels right of the row's centre lands on text, away from the check box.
    const QPoint text = RowRect(1).center() + QPoint(40, 0);

    // Row 1 starts checked, so this click unchecks it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(list.Row(1).Checked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, text);
    EXPECT_FALSE(list.Row(1).Checked) << "a click on the text selects";
    EXPECT_EQ(view.SelectedRow(), 1);

    view.SelectRow(2);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(list.Row(2).Checked);

    // Row 1 ends unchecked after both double clicks. Only the one on the text emits
    // RowDoubleClicked, carrying row 1.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(played.isEmpty()) << "a double click on the box toggles it, plays nothing";
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, text);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0][0].toInt(), 1);
    EXPECT_FALSE(list.Row(1).Checked);
}

TEST_F(FileListViewTest, RowsAreStripedInTheThemesColourAndTheSelectionIsFilledAndFramed) {
    AddRows(4);
    view.SetTheme(3);  // Purple
    list.SetChecked(3, false);
    view.SelectRow(2);
    view.clearFocus();
    const QImage picture = Picture();
    // A point of the empty progress cell, the row's first pixel column, its check box and tick.
    const auto background = [&](int row) { return picture.pixelColor(450, RowRect(row).center().y()); };
    const auto tick = [&](int row) { return picture.pixelColor(5, RowRect(row).top() + 9); };

    // Even rows are white and odd rows take the theme's stripe. The selected row without focus
    // gets its own fill and a frame one pixel below its top, while its top pixel keeps the white
    // of an even row.
    EXPECT_EQ(background(0), QColor(255, 255, 255));
    EXPECT_EQ(background(1), QColor(246, 230, 241));
    EXPECT_EQ(background(2), QColor(229, 236, 248)) << "selected, without the focus";
    EXPECT_EQ(picture.pixelColor(200, RowRect(2).top() + 1), QColor(152, 181, 226)) << "the frame";
    EXPECT_EQ(picture.pixelColor(200, RowRect(2).top()), QColor(255, 255, 255)) << "the even row around it";
    EXPECT_EQ(background(3), QColor(246, 230, 241));

    const QRect box = TFileListDelegate::CheckBoxRect(RowRect(0));
    EXPECT_EQ(picture.pixelColor(box.left(), box.center().y()), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(box.right(), box.center().y()), QColor(Qt::black));
    EXPECT_EQ(tick(0), QColor(Qt::black));
    // Where a checked box shows its tick, an unchecked box shows the row's stripe colour.
    EXPECT_EQ(tick(3), QColor(246, 230, 241)) << "an unchecked box is empty";

    view.activateWindow();
    view.setFocus();
    // The focused selection colours appear only once the window is active, so the test waits for
    // that before grabbing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(view.hasFocus());
    const QImage focused = Picture();
    EXPECT_EQ(focused.pixelColor(450, RowRect(2).center().y()), QColor(185, 204, 236));
    EXPECT_EQ(focused.pixelColor(200, RowRect(2).top() + 1), QColor(122, 160, 218));

    view.SetTheme(6);  // Light blue
    // Theme 6 changes the odd-row stripe to its own colour.
    EXPECT_EQ(Picture().pixelColor(450, RowRect(1).center().y()), QColor(225, 240, 247));
}

TEST_F(FileListViewTest, DroppedLocalFilesAreForwardedInOrder) {
    QSignalSpy dropped(&view, &TFileListView::PathsDropped);
    QMimeData data;
    const QPoint at = view.viewport()->rect().center();
    const auto drop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &dropEvent);
        // Reports whether the drag-enter was accepted. The drop is sent either way, so a rejected
        // enter must still emit nothing.
        return enter.isAccepted();
    };

    data.setUrls({QUrl(QStringLiteral("https://example.com/a.mp4"))});
    // A remote URL alone is rejected at drag-enter, and nothing is emitted.
    EXPECT_FALSE(drop()) << "only local files are taken";
    EXPECT_TRUE(dropped.isEmpty());

    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/b.avi")),
                  QUrl(QStringLiteral("https://example.com/a.mp4")),
                  QUrl::fromLocalFile(QStringLiteral("/m/clips"))});
    EXPECT_TRUE(drop());
    ASSERT_EQ(dropped.size(), 1);
    // The remote URL is skipped. The local paths, a folder among them, arrive in their original
    // order in a single signal.
    EXPECT_EQ(dropped[0][0].toStringList(),
              (QStringList{QStringLiteral("/m/b.avi"), QStringLiteral("/m/clips")}));
}

}  // namespace
}  // namespace zarvex
