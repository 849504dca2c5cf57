#pragma once

#include <QDialog>
#include <QTimer>
#include <cstdint>

#include "editing/crop_rules.h"
#include "editing/edit_preview.h"
#include "editing/frame_copy.h"
#include "player/offscreen_surface.h"
#include "player/ro_vivera.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace zarvex {

class TArrowSpinBox;
class TFileList;
class TPreviewImage;
class TRectTracker;
class TSelectionSlider;

// "Crop": a rubber band over the scaled preview of a row's source, or four spin boxes, set the
// margins to cut; OK stores them in source pixels. The player plays into a surface nobody sees;
// its hook paints the row's effects, marks and stored crop outline into each frame and keeps a
// copy, which a 100 ms timer draws into the preview. Created anew at each opening.
//
//   TfrmCrop crop(markTools.Tools(), this);
//   crop.Load(list, row);
//   crop.exec();
class TfrmCrop : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCrop(TMarkTools markTools, QWidget* parent = nullptr);
    ~TfrmCrop() override;

    // The showing: the row's values are captured here, on the main thread.
    void Load(TFileList& list, int row);
    // Every way of closing: the player stops (its threads ended), the frame copy is let go.
    void done(int result) override;

    // The repaint timer's work, also for tests: draws the newest painted frame.
    void RepaintPreview();

    TPreviewImage* PreviewImage() const { return imgPreview_; }
    TRectTracker* Tracker() const { return tracker_; }
    TArrowSpinBox* UpBox() const { return spedUp_; }
    TArrowSpinBox* LeftBox() const { return spedLeft_; }
    TArrowSpinBox* DownBox() const { return spedDown_; }
    TArrowSpinBox* RightBox() const { return spedRight_; }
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
    const TCropBand& Band() const { return band_; }
    TROVivera& Player() { return player_; }
    const TEditPreview& Preview() const { return preview_; }

private:
    void BuildControls();
    void FileOpened(std::int64_t duration, int frameWidth, int frameHeight);
    void StateChanged(TPlayState state);
    void SpinChanged(TCropSide side, int value);
    void TrackerMoved(const QRect& geometry);
    void ShowMargins();
    void PlaceTracker();
    void SeekBarChanged(int position);
    void SeekTo(int position);
    void Reset();
    void Play();
    void Pause();
    void Ok();
    bool OpenSource();
    void SetFlags(bool paused, bool ended);
    void StopPlayer();

    TEditPreview preview_;  // before the player: the player's threads paint through it
    TFrameCopy copy_;
    TOffscreenSurface hidden_{{CropPreviewWidth, CropPreviewHeight}};
    TROVivera player_;
    TBgrImage shown_;
    QTimer timer_;

    TFileList* list_ = nullptr;
    int row_ = -1;
    std::string source_;
    TFrameSize sourceSize_;
    TCropBand band_;
    std::int64_t duration_ = 0;
    bool paused_ = true;
    bool ended_ = true;
    bool busy_ = false;          // the mouse or the band is writing the spin boxes
    bool programmatic_ = false;  // the seek bar is being set, not moved by the user

    TPreviewImage* imgPreview_;
    TRectTracker* tracker_;
    TArrowSpinBox *spedUp_, *spedLeft_, *spedDown_, *spedRight_;
    QPushButton *btnReset_, *btnDefault_, *btnOk_, *btnCancel_;
    QLabel *lblSourceName_, *lblPTS_, *lblLength_;
    QToolButton *imgbtnPlay_, *imgbtnPause_;
    TSelectionSlider* trcPreview_;
};

}  // namespace zarvex
