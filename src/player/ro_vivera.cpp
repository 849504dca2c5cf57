/*
 * TCustomPlayer keeps the settings that playback reads in its own fields: the drivers, the disable
 * flags, the frame and screen sizes, and the sound and display settings. It forwards every
 * operation, state query and event setter to a TPlayerCore that it owns. The core is built with a
 * reference to the player, so its threads can read those fields through the friend accessors Sound
 * and Display. For that reason the destructor resets the core before any field goes away.
 * TROVivera adds a public aspect-ratio setter that re-opens the video only when the value really
 * changes.
 */
#include "player/ro_vivera.h"

#include <algorithm>

#include "player/player_core.h"

namespace zarvex {

// The core receives *this before the constructor body runs. Every other member is declared before
// core_, so all of them are already constructed at that point.
TCustomPlayer::TCustomPlayer(TFFmpegLoader& loader) : core_(std::make_unique<TPlayerCore>(*this, loader)) {}

// The core goes first, while the properties its threads read still exist.
TCustomPlayer::~TCustomPlayer() {
    core_.reset();
}

void TCustomPlayer::SetAudioVolume(TAudioVolume volume) {
    // Only the upper end is limited here: 300 is stored as kMaxAudioVolume. The value is an atomic
    // store, so the audio callback can read it without a lock.
    sound_.Volume = std::min<int>(volume, kMaxAudioVolume);
}

void TCustomPlayer::SetOnFileOpen(TFileOpenEvent handler) {
    core_->SetOnFileOpen(std::move(handler));
}
void TCustomPlayer::SetOnHook(THookEvent handler) {
    core_->SetOnHook(std::move(handler));
}
void TCustomPlayer::SetOnPosition(TPositionEvent handler) {
    core_->SetOnPosition(std::move(handler));
}
void TCustomPlayer::SetOnState(TPlayStateEvent handler) {
    core_->SetOnState(std::move(handler));
}

TAVProbe& TCustomPlayer::Probe() {
    return core_->Probe();
}
std::string TCustomPlayer::DescriptionText() const {
    return core_->DescriptionText();
}
std::int64_t TCustomPlayer::CurrentPosition() const {
    return core_->CurrentPosition();
}
std::string TCustomPlayer::LastError() const {
    return core_->LastError();
}
TPlayState TCustomPlayer::State() const {
    return core_->State();
}
const std::string& TCustomPlayer::FileName() const {
    return core_->FileName();
}
IVideoSurface* TCustomPlayer::Surface() const {
    return core_->Surface();
}

bool TCustomPlayer::LoadLibraries(const std::string& folder) {
    return core_->LoadLibraries(folder);
}
bool TCustomPlayer::LibrariesLoaded() const {
    return core_->LibrariesLoaded();
}
bool TCustomPlayer::Open(const std::string& fileName, IVideoSurface* surface, bool startPaused) {
    return core_->Open(fileName, surface, startPaused);
}
void TCustomPlayer::Stop(bool wait) {
    core_->Stop(wait);
}
void TCustomPlayer::Pause() {
    core_->Pause();
}
void TCustomPlayer::Resume() {
    core_->Resume();
}
void TCustomPlayer::Seek(int flags, bool wait, std::int64_t position) {
    core_->Seek(flags, wait, position);
}
void TCustomPlayer::SeekRelative(int flags, bool wait, double seconds) {
    core_->SeekRelative(flags, wait, seconds);
}
const TBgrImage& TCustomPlayer::CurrentFrame() {
    return core_->CurrentFrame();
}
TPlaybackStatistics TCustomPlayer::Statistics() const {
    return core_->Statistics();
}

void TCustomPlayer::ChangeAspectRatio(float ratio) {
    // The ratio is stored before ReopenVideo is called, so anything the core reads from the
    // display settings while re-opening already sees the new value.
    display_.AspectRatio = ratio;
    core_->ReopenVideo();
}

void TROVivera::SetAspectRatio(float ratio) {
    // This is an exact float comparison. Setting the same ratio twice re-opens the video only
    // once.
    if (ratio != AspectRatio()) ChangeAspectRatio(ratio);
}

}  // namespace zarvex
