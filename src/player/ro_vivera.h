#pragma once

// The preview player: plays one media file into a video surface of the application, with sound,
// and reports what happens through four events.
//
//   TROVivera player;
//   player.SetOnState([](TCustomPlayer&, TPlayState state) { ... });
//   if (!player.LoadLibraries()) fail(player.LastError());
//   if (!player.Open("clip.mp4", &surfaceWidget, false)) fail(player.LastError());
//   player.Pause(); player.Resume(); player.Seek(0, false, 1'500'000);
//   player.Stop(true);  // every thread of the file has ended; no event comes after this
//
// All calls belong to one thread, the main thread (the thread that created the player). OnFileOpen
// comes inside Open; OnPosition and OnState come from the player's event thread, handed to the
// main thread (TriggerEventInMainThread, the default) through the hand-over of
// engine/services/main_thread.h; the player's waits on the main thread keep that hand-over moving.
// Stop(true) from inside an event handler does not wait for that handler's own delivery to end,
// so the psStop of that file follows it. Do not destroy the player from inside a handler.
//
// Times are microseconds from the file's start.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/base_component.h"
#include "engine/services/ffmpeg_loader.h"
#include "player/display_settings.h"
#include "player/player_types.h"
#include "player/sound_settings.h"

namespace zarvex {

class IVideoSurface;
class TAVProbe;
class TBgrImage;
class TPlayerCore;

class TCustomPlayer : public TFFBaseComponent {
public:
    // loader: whose player libraries must be loaded for Open.
    explicit TCustomPlayer(TFFmpegLoader& loader = TFFmpegLoader::Instance());
    // Clears the event handlers, then stops with wait: nothing is delivered once destruction began.
    ~TCustomPlayer() override;
    TCustomPlayer(const TCustomPlayer&) = delete;
    TCustomPlayer& operator=(const TCustomPlayer&) = delete;

    // --- Properties
    // Display aspect: above 0 forces it, 0 takes the picture's own, below 0 fills the area.
    float AspectRatio() const { return display_.AspectRatio; }
    TAudioDriver AudioDriver() const { return audioDriver_; }
    void SetAudioDriver(TAudioDriver driver) { audioDriver_ = driver; }
    // 0..128, read for every chunk of sound; larger values are taken as 128.
    TAudioVolume AudioVolume() const { return static_cast<TAudioVolume>(sound_.Volume.load()); }
    void SetAudioVolume(TAudioVolume volume);
    bool Mute() const { return sound_.Mute; }
    // Silence while set; the sound keeps playing and timing.
    void SetMute(bool on) { sound_.Mute = on; }
    // Taken at Open.
    bool DisableAudio() const { return disableAudio_; }
    void SetDisableAudio(bool on) { disableAudio_ = on; }
    bool DisableVideo() const { return disableVideo_; }
    void SetDisableVideo(bool on) { disableVideo_ = on; }
    // No display at all; Open then also sets DisableVideo.
    bool DisableDisplay() const { return disableDisplay_; }
    void SetDisableDisplay(bool on) { disableDisplay_ = on; }
    // Picture size handed to the demuxer for raw inputs; 0: none.
    int FrameWidth() const { return frameWidth_; }
    void SetFrameWidth(int width) { frameWidth_ = width; }
    int FrameHeight() const { return frameHeight_; }
    void SetFrameHeight(int height) { frameHeight_ = height; }
    // Every picture queued for display goes through OnHook.
    bool Hook() const { return display_.Hook; }
    void SetHook(bool on) { display_.Hook = on; }
    // The video area; 0 means the surface's size, filled in at Open, and following the surface's
    // size while a file plays.
    int ScreenWidth() const { return display_.ScreenWidth; }
    void SetScreenWidth(int width) { display_.ScreenWidth = width; }
    int ScreenHeight() const { return display_.ScreenHeight; }
    void SetScreenHeight(int height) { display_.ScreenHeight = height; }
    // OnFileOpen, OnPosition and OnState on the main thread (default), or on the player's threads.
    bool TriggerEventInMainThread() const { return triggerInMainThread_; }
    void SetTriggerEventInMainThread(bool on) { triggerInMainThread_ = on; }
    TVideoDriver VideoDriver() const { return videoDriver_; }
    void SetVideoDriver(TVideoDriver driver) { videoDriver_ = driver; }

    void SetOnFileOpen(TFileOpenEvent handler);
    void SetOnHook(THookEvent handler);
    void SetOnPosition(TPositionEvent handler);
    void SetOnState(TPlayStateEvent handler);

    // --- Public state
    // Describes the open file. Its context is read by the demux thread while the file plays: ask it
    // in OnFileOpen at the latest, and take the description from DescriptionText.
    TAVProbe& Probe();
    // The probe's description of the open file (lines ended by "\r\n"), made before playback began;
    // empty while no file is open.
    std::string DescriptionText() const;
    // From the last position update, before it is limited to the duration; -1 while no file is open
    // or before the first update.
    std::int64_t CurrentPosition() const;
    std::string LastError() const;
    // The last state reported.
    TPlayState State() const;
    const std::string& FileName() const;
    IVideoSurface* Surface() const;

    // --- Operations
    // Loads the player's libraries; false with LastError set. The folder is kept for callers that
    // name one; the libraries are linked.
    bool LoadLibraries(const std::string& folder = {});
    bool LibrariesLoaded() const;
    // Plays the file into the surface (nullptr: none). Ends any earlier file first. False with
    // LastError set when the file cannot be played.
    bool Open(const std::string& fileName, IVideoSurface* surface, bool startPaused);
    // Ends playback. With wait returns once every thread of the file has ended and its events,
    // psStop last, have been delivered.
    void Stop(bool wait);
    // Pause reports psPause, Resume psResume; each does nothing in the other state.
    void Pause();
    void Resume();
    // flags: the libraries' seek flags (backward 1, byte 2, any 4, frame 8). Without the byte flag
    // position is limited to the duration. With wait returns after the seek, and with video once
    // the new picture is there.
    void Seek(int flags, bool wait, std::int64_t position);
    // seconds from the position now (with the byte flag: at the file's bit rate).
    void SeekRelative(int flags, bool wait, double seconds);
    // The picture on screen, 24 bits a pixel at the decoder's picture size (black until a picture
    // is shown), owned by the player and valid until the next call or file; 0 x 0 while no file
    // with pictures is open.
    const TBgrImage& CurrentFrame();
    // How the pictures of the open (or last stopped) file fared; zeros once Stop(true) returned.
    TPlaybackStatistics Statistics() const;

protected:
    // The display takes the new ratio; a file playing re-opens its video surface and redraws.
    void ChangeAspectRatio(float ratio);

private:
    friend class TPlayerCore;
    const TSoundSettings& Sound() const { return sound_; }
    TDisplaySettings& Display() { return display_; }

    TAudioDriver audioDriver_ = adDefault;
    bool disableAudio_ = false;
    bool disableVideo_ = false;
    bool disableDisplay_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::atomic<bool> triggerInMainThread_{true};
    TVideoDriver videoDriver_ = vdDefault;
    TSoundSettings sound_;
    TDisplaySettings display_;
    std::unique_ptr<TPlayerCore> core_;
};

class TROVivera final : public TCustomPlayer {
public:
    using TCustomPlayer::TCustomPlayer;
    // A different value while a file plays re-opens the video surface and redraws.
    void SetAspectRatio(float ratio);
};

}  // namespace zarvex
