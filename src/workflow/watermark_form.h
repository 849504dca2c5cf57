#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/files_record.h"
#include "editing/crop_outline.h"
#include "editing/preview_painter.h"
#include "editing/qt_mark_tools.h"
#include "editing/watermark_model.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace zarvex {

class TArrowSpinBox;
class TSeekBar;
class TFFmpegLoader;
class TROVivera;
class TVideoSurfaceWidget;

struct TWaterMarkEnvironment {
    TFFmpegLoader* Loader = nullptr;              // the process-wide loader when not given
    std::string LibraryFolder;                    // where the player's libraries are, when not loaded yet
    std::function<void(const std::string&)> Log;  // why the preview cannot play
    // Asks for a bitmap file ("&Brows"); empty: Qt's file dialog. Returns "" when none was chosen.
    std::function<std::string(QWidget* parent)> ChooseImage;
};

// "Watermark": the colour effects, the text mark and the image mark of one file-list row, with a
// live preview of the source through a player of its own. Made anew for each opening by the main
// window. Its controls feed a paint-settings value that the player's hook copies (the hook reads
// no control); OK writes the row's record. Widgets carry the names tests find them by.
class TfrmWaterMark : public QDialog {
    Q_OBJECT
public:
    // record: the row's record, edited by OK; kept for the dialog's life.
    TfrmWaterMark(TlvFilesRecord& record, TWaterMarkEnvironment environment, QWidget* parent);
    ~TfrmWaterMark() override;

    const TWaterMarkControls& Controls() const { return controls_; }
    TROVivera& Player() const { return *player_; }
    TPreviewPainter& Painter() { return painter_; }
    // The source's length in microseconds, as the player reported it; 0 before.
    std::int64_t Duration() const { return duration_; }

public slots:
    // Every close stops the player (waiting for its threads) before anything is stored or freed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildTextPage();
    QWidget* BuildImagePage();
    QWidget* BuildEffectPage();
    QWidget* BuildPreview();
    void Connect();
    void ShowControls(const TWaterMarkControls& controls);
    void ReadControls();
    void ShowTextFont();
    void OpenPreview();
    void FileOpened(std::int64_t duration, int& screenWidth, int& screenHeight);
    void StateChanged(int state);
    void SeekToBar();
    void Play();
    void Pause();
    void BrowseImage();
    void ClearTextClicked();
    void ClearImageClicked();
    void StopPreview();

    TlvFilesRecord& record_;
    TWaterMarkEnvironment env_;
    const TCropMargins crop_;  // the row's crop, outlined on the preview
    TQtMarkTools tools_;
    TPreviewPainter painter_;
    TWaterMarkControls controls_;
    std::int64_t duration_ = 0;
    bool opened_ = false;
    bool showing_ = false;  // ShowControls is writing into the controls

    QTabWidget* pages_;
    QLineEdit* edtFont_;
    QFontComboBox* suiFontCmb_;
    QComboBox *suiFontSizeCmb_, *suiColorBoxcmb_;
    QCheckBox *suiChkBold_, *suiChkItalic_, *suiChkUnderline_, *suiChkStrikeOut_;
    QSlider *trcTextHoriz_, *trcTextVert_;
    QLineEdit *edtTextHoriz_, *edtTextVert_;
    QLineEdit* edtAddImage_;
    QSlider *trcImageHoriz_, *trcImageVert_, *trcImageAlpha_;
    QLineEdit *edtImageHoriz_, *edtImageVert_, *edtImageAlpha_;
    QRadioButton *rbTransparent1_, *rbTransparent2_;
    QSlider *trcBrightness_, *trcContrast_, *trcSaturation_, *trcExposure_;
    TArrowSpinBox *spedtBrightness_, *spedtContrast_, *spedtSaturation_, *spedtExposure_;
    QCheckBox *chkProcessText_, *chkProcessImage_;
    TVideoSurfaceWidget* imgPreview_;
    QToolButton *spdBtnPlay_, *spdBtnPause_;
    TSeekBar* trcPreview_;
    QLabel *lblPTS_, *lblLength_;
    // Last: destroyed first, so no hook call outlives what it paints with.
    std::unique_ptr<TROVivera> player_;
};

}  // namespace zarvex
