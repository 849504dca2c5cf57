#pragma once

#include <QDialog>
#include <cstdint>

#include "editing/edit_preview.h"
#include "editing/trim_rules.h"
#include "player/ro_vivera.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zarvex {

class TFileList;
class TSelectionSlider;
class TVideoSurfaceWidget;

// "Trim": plays a row's source with its effects, marks and crop outline, and takes the player's
// position as the start or the end of the part to convert. Created once and kept; each showing
// loads the row again.
//
//   frmTrim.Load(list, row);  // opens the source, restores the boxes from the row's trim
//   frmTrim.exec();           // OK stores TrimStart, TrimEnd and the "Trimmed Length"
class TfrmTrim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrim(TMarkTools markTools, QWidget* parent = nullptr);
    ~TfrmTrim() override;

    // The showing: the row's values are captured here, on the main thread; the preview paints
    // only those.
    void Load(TFileList& list, int row);

    // Every way of closing comes here: the player is stopped and has ended its threads before the
    // window goes, so nothing reads the row afterwards.
    void done(int result) override;

    QLineEdit* StartBox() const { return edtStart_; }
    QLineEdit* EndBox() const { return edtEnd_; }
    QLineEdit* LengthBox() const { return edtTrimLength_; }
    QPushButton* SetStartButton() const { return btnOk1_; }
    QPushButton* SetEndButton() const { return btnOk2_; }
    QPushButton* ResetButton() const { return btnReset_; }
    QPushButton* DefaultButton() const { return btnDefault_; }
    QPushButton* OkButton() const { return btnOk_; }
    QPushButton* CancelButton() const { return btnCancel_; }
    QToolButton* PlayButton() const { return imgbtnPlay_; }
    QToolButton* PauseButton() const { return imgbtnPause_; }
    TSelectionSlider* SeekBar() const { return trcPreview_; }
    QLabel* SourceName() const { return lblSourceName_; }
    QLabel* PtsLabel() const { return lblPTS_; }
    QLabel* LengthLabel() const { return lblLength_; }
    TVideoSurfaceWidget* PreviewArea() const { return imgPreview_; }
    TROVivera& Player() { return player_; }
    const TTrimRange& Range() const { return range_; }
    const TEditPreview& Preview() const { return preview_; }

private:
    void BuildControls();
    void FileOpened(std::int64_t duration, int& screenWidth, int& screenHeight);
    void StateChanged(TPlayState state);
    void EndOfStream();
    void SeekBarReleased(int position);
    void SetStart();
    void SetEnd();
    void Reset();
    void Play();
    void Pause();
    void Ok();
    void ShowRange();
    void ShowSelection();
    void StopPlayer();

    TEditPreview preview_;  // before the player: the player's threads paint through it
    TROVivera player_;
    TFileList* list_ = nullptr;
    int row_ = -1;
    bool opened_ = false;
    TTrimRange range_;

    QLineEdit *edtStart_, *edtEnd_, *edtTrimLength_;
    QPushButton *btnOk1_, *btnOk2_, *btnReset_, *btnDefault_, *btnOk_, *btnCancel_;
    QLabel *lblSourceName_, *lblPTS_, *lblLength_;
    TVideoSurfaceWidget* imgPreview_;
    QToolButton *imgbtnPlay_, *imgbtnPause_;
    TSelectionSlider* trcPreview_;
};

}  // namespace zarvex
