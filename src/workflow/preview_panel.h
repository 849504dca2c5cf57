#pragma once

#include <QGroupBox>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "workflow/preview_state.h"

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;

namespace zarvex {

class IDesktop;
class IMessageBox;
class TFFmpegLoader;
class TIniFile;
class TROVivera;
class TSeekBar;
class TVideoSurfaceWidget;

struct TPreviewEnvironment {
    std::string SettingsFile;
    std::string LibraryFolder;  // where the player's libraries are loaded from
    IMessageBox* Messages = nullptr;
    IDesktop* Desktop = nullptr;
    TFFmpegLoader* Loader = nullptr;
    std::function<void(const std::string&)> Log;
    // The file to play: the selected row's source, the first row being selected when none is;
    // none when the list is empty, "" when no row could be selected.
    std::function<std::optional<std::string>()> FileToPlay;
    // "Add": Play on an empty list asks for files and plays the first one added.
    std::function<void()> AddFiles;
};

// The main window's "Preview" group: the player's video area, the position and duration labels,
// the seek bar, Play/Pause/Stop/Snapshot, the volume slider and "Mute" (both kept in the settings
// file). It plays the file the window names and writes the file's description to its log.
class TPreviewPanel : public QGroupBox {
    Q_OBJECT
public:
    TPreviewPanel(TPreviewEnvironment environment, QWidget* parent);
    ~TPreviewPanel() override;

    // The stored volume and mute, given to the controls and to the player (even when a control
    // already shows that value); nothing is written.
    void RestoreVolume(const TIniFile& settings);

    // The buttons' actions.
    void Play();
    void Pause();
    void Stop();
    void Snapshot();
    // Files were added: plays the first when Play asked for them.
    void FilesAdded();
    // The window closes: the player is asked to end, without waiting.
    void StopWithoutWaiting();

    const TPreviewState& State() const { return state_; }
    TROVivera& Player() const { return *player_; }
    TVideoSurfaceWidget* Surface() const { return pan1_; }
    QLabel* TimeLabel() const { return lblTime_; }
    QLabel* DurationLabel() const { return lblPTS_; }
    TSeekBar* SeekBar() const { return trcPreview_; }
    QToolButton* PlayButton() const { return imgbtnPlay_; }
    QToolButton* PauseButton() const { return imgbtnPause_; }
    QToolButton* StopButton() const { return imgbtnStop_; }
    QToolButton* SnapshotButton() const { return imgbtnSnap_; }
    QSlider* VolumeBar() const { return trcVolume_; }
    QCheckBox* MuteBox() const { return ckMute_; }

private:
    void BuildControls();
    void AttachPlayer();
    void ShowControls();
    void ShowStopped();
    void FileOpened(std::int64_t duration, int frameWidth, int frameHeight, int& screenWidth,
                    int& screenHeight);
    void StateChanged(int state);
    void SeekTo(int position);
    void VolumeReleased();
    void MuteClicked(bool checked);

    TPreviewEnvironment env_;
    TPreviewState state_;
    std::int64_t duration_ = 0;
    bool playAfterAdding_ = false;
    std::unique_ptr<TROVivera> player_;

    TVideoSurfaceWidget* pan1_;
    QLabel *lblTime_, *lblPTS_;
    TSeekBar* trcPreview_;
    QToolButton *imgbtnPlay_, *imgbtnPause_, *imgbtnStop_, *imgbtnSnap_;
    QCheckBox* ckMute_;
    QSlider* trcVolume_;
};

}  // namespace zarvex
