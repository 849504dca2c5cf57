#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvex {

class TVIrozaVOR;
struct TFileInfoTexts;

// "File infomation": the container, length and main video and audio values of one source, in
// read-only boxes. Created once by the main window and refilled at each showing; it opens the
// file with an engine of its own, whose task list is cleared again when the window closes.
// Widgets carry the names tests find them by (lblSourceName, edtFormat, ...).
class TfrmFileInfo : public QDialog {
    Q_OBJECT
public:
    // log receives why a file could not be described.
    TfrmFileInfo(std::function<void(const std::string&)> log, QWidget* parent);
    ~TfrmFileInfo() override;

    // Fills the window for the source (empty: no file, and every value stays empty) and shows it
    // modally; returns at once.
    void ShowFile(const std::string& sourceFile);
    TVIrozaVOR& Engine() const { return *CCAVC_; }

public slots:
    void done(int result) override;

private:
    void Show(const TFileInfoTexts& texts, const std::string& fullPath);

    std::function<void(const std::string&)> log_;
    std::unique_ptr<TVIrozaVOR> CCAVC_;
    QLabel *lblSourceName_, *lblFileLength_;
    QLineEdit *edtFormat_, *edtResloution_, *edtBitRate_, *edtFrameRate_, *edtTotalFrame_;
    QLineEdit *edtAudioForamt_, *edtAudioBitRate_, *edtSampleRate_, *edtChannel_;
    QPushButton* btn1_;
};

}  // namespace zarvex
