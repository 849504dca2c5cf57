#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "workflow/news_line.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace zarvex {

class IDesktop;
class TBgrImage;
class TPreviewImage;
struct TProgressTexts;

// The modal window of a running conversion: the current file's times, size and place in the run,
// a live picture, Pause/Resume/Cancel, the after-conversion choices and a news line. It only shows
// and forwards; the run itself belongs to the conversion runner.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    enum TValue { vCurrentTime, vLength, vFileSize, vProgress, vFile, ValueCount };

    // previewBitmap: the picture the runner keeps up to date; drawn every 100 ms.
    TfrmProgress(const TBgrImage& previewBitmap, IDesktop& desktop, std::string productName,
                 std::string newestVersion, QWidget* parent);

    void ShowProgress(const TProgressTexts& texts);
    void SetBar(int percent);
    bool OpenFolderChecked() const;
    bool ShutDownChecked() const;
    // The run has ended: closes without asking the engine to stop.
    void CloseAtRunEnd();
    // The update check's news and newest version, in place of those given at creation.
    void SetNews(const TNewsList& news);

    QPushButton* PauseButton() const { return btnPause_; }
    QPushButton* ResumeButton() const { return btnResume_; }
    QPushButton* CancelButton() const { return btnCancel_; }
    QToolButton* SnapshotButton() const { return btnSnapshot_; }
    QCheckBox* OpenFolderBox() const { return ckOpenFolder_; }
    QCheckBox* ShutDownBox() const { return ckShutDown_; }
    QProgressBar* Bar() const { return pbProgress_; }
    QLabel* Value(TValue value) const { return values_[value]; }
    QLabel* NewsLine() const { return lblNews_; }
    TPreviewImage* PreviewImage() const { return imgPreview_; }

signals:
    void PauseRequested();
    void ResumeRequested();
    // Cancel or the close button: the runner stops every task, waiting for them, before the
    // window goes.
    void StopRequested();
    // "Save snapshot picture": the conversion's picture is to be saved as a snapshot.
    void SnapshotRequested();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc does nothing here: a run is stopped only by Cancel or the close button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowNews();
    void NewsClicked();

    const TBgrImage& previewBitmap_;
    IDesktop& desktop_;
    std::string productName_, newestVersion_;
    TNewsRotation news_;
    const TAdInfo* shownNews_ = nullptr;
    bool runEnded_ = false;

    TPreviewImage* imgPreview_;
    std::array<QLabel*, ValueCount> values_{};
    QProgressBar* pbProgress_;
    QPushButton *btnPause_, *btnResume_, *btnCancel_;
    QToolButton* btnSnapshot_;
    QCheckBox *ckShutDown_, *ckOpenFolder_;
    QLabel* lblNews_;
    QTimer *tmrPreview_, *tmrNews_;
};

}  // namespace zarvex
