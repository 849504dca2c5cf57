// The play thread's display: the video surface's size, showing pictures with their subtitles,
// redrawing, and the waveform of files without pictures.
#include <algorithm>
#include <utility>

#include "player/display_geometry.h"
#include "player/playback_engine.h"
#include "player/surface_picture.h"

namespace zarvex {

// Only records the output size. Without force, a surface that is already open at the same size is
// left alone. A size without area empties output_ but still marks the surface open, so callers
// that check surfaceOpen_ do not try again on every picture.
void TPlaybackEngine::OpenSurface(bool force) {
    const TSurfaceSize size =
        PreferredSurfaceSize(display_.ScreenWidth, display_.ScreenHeight, frameWidth_, frameHeight_);
    if (!force && surfaceOpen_ && output_ == size) return;
    surfaceOpen_ = true;
    if (size.Width <= 0 || size.Height <= 0) {
        // Nothing is drawn until the surface is resized.
        output_ = {};
        host_.ReportError("SDL: could not set video mode.", TErrorReport::Log);
        return;
    }
    output_ = size;
}

void TPlaybackEngine::AllocatePicture() {
    if (!surfaceOpen_) OpenSurface(false);
    pictures_.AllocateRequested();
}

// The new size becomes both the screen size and the output, so a later OpenSurface(false) finds
// nothing changed. Only a paused player redraws here, since a playing one shows its next picture
// on refresh.
void TPlaybackEngine::Resize(TSurfaceSize size) {
    display_.ScreenWidth = size.Width;
    display_.ScreenHeight = size.Height;
    output_ = size;
    surfaceOpen_ = true;
    if (paused_) Redraw();
}

void TPlaybackEngine::Redraw() {
    if (HasVideo())
        PresentShown();
    else if (HasAudio() && displayMode_ == TDisplayMode::Waveform)
        ShowWaveform(paused_);
}

void TPlaybackEngine::ShowPicture(TQueuedPicture& picture) {
    // The oldest subtitle, once its time has come, goes into the picture.
    if (subpictures_.Size() > 0) {
        const TSubpicture& subpicture = subpictures_.At(0);
        // start_display_time counts milliseconds after Pts. For example, Pts 10.0 with start 500
        // blends from picture time 10.5 on.
        if (picture.Pts >= subpicture.Pts + subpicture.Subtitle.Value.start_display_time / 1000.0) {
            // Blending writes into the picture's overlay, so it holds the picture's lock.
            std::lock_guard guard(picture.Lock);
            for (const TSubtitleBitmap& bitmap : subpicture.Bitmaps())
                BlendSubtitle(*picture.Overlay, bitmap);
        }
    }
    {
        std::lock_guard guard(shownLock_);
        // shown_ is allocated once and then re-referenced for each picture. A failed allocation or
        // reference returns before the count and the sound release.
        if (!shown_) shown_.reset(av_frame_alloc());
        if (!shown_) return;
        // The frame is unreferenced first so the new reference goes into an empty frame.
        av_frame_unref(shown_.get());
        if (av_frame_ref(shown_.get(), picture.Overlay.get()) < 0) return;
        shownAspect_ = picture.SampleAspect;
    }
    ++shownPictures_;
    // The first picture shown lets sound play that was held at open or at a seek.
    ReleaseSound();
    PresentShown();
}

void TPlaybackEngine::PresentShown() {
    IVideoSurface* surface = settings_.Surface;
    // Only this thread changes the shown picture: reading it needs no lock here.
    if (!surface || !shown_ || !shown_->data[0]) return;
    if (!surfaceOpen_) OpenSurface(false);
    const std::optional<double> aspect = DisplayAspect(display_.AspectRatio, output_, shown_->width,
                                                       shown_->height, shownAspect_.num, shownAspect_.den);
    if (!aspect) return;
    const std::optional<TSurfaceRect> where = DisplayRect(output_, *aspect);
    if (!where) return;
    TSurfacePicture scaled = scaler_.Scale(*shown_, where->Width, where->Height);
    // A result of zero width is not presented.
    if (scaled.Width == 0) return;
    surface->Present(std::move(scaled), *where);
}

void TPlaybackEngine::ExpireSubtitles(double pts) {
    // While the flag is set, every queued subpicture goes and nothing else happens this refresh.
    // The exchange clears the flag in the same step.
    if (subtitleChanged_.exchange(false)) {
        subpictures_.Clear();
        return;
    }
    // One a refresh: the oldest once it is over, or once the next one has begun.
    if (subpictures_.Size() == 0) return;
    const TSubpicture& oldest = subpictures_.At(0);
    // For example, Pts 10.0 with end_display_time 2000 is over once pts passes 12.0.
    bool over = pts > oldest.Pts + oldest.Subtitle.Value.end_display_time / 1000.0;
    if (!over && subpictures_.Size() > 1) {
        const TSubpicture& next = subpictures_.At(1);
        over = pts > next.Pts + next.Subtitle.Value.start_display_time / 1000.0;
    }
    // At most one goes per call, so a backlog clears over several refreshes.
    if (over) subpictures_.Pop();
}

void TPlaybackEngine::ShowWaveform(bool paused) {
    IVideoSurface* surface = settings_.Surface;
    if (!surface || !audio_) return;
    if (!surfaceOpen_) OpenSurface(false);
    if (output_.Width <= 0 || output_.Height <= 0) return;
    const TSampleRing::TSnapshot ring = samples_.Snapshot();
    const int channels = audio_->Channels();
    // While paused the picture stands still.
    if (!paused) {
        const double lastCallback = audio_->LastCallback();
        // -1 stands for a device whose callback has not run yet.
        const double sinceCallback = lastCallback >= 0 ? SystemSeconds() - lastCallback : -1.0;
        // The delay depends on the sound still waiting for the device and the time since its last
        // callback.
        const int delay =
            WaveformDelay(audio_->BytesLeft(), channels, sinceCallback, audio_->SampleRate(), output_.Width);
        waveformStart_ = WaveformStart(ring.Samples, ring.WriteIndex, delay, channels);
    }
    TSurfacePicture picture = BlackPicture(output_.Width, output_.Height);
    DrawWaveform(ring.Samples, waveformStart_, channels, picture);
    surface->Present(std::move(picture), {0, 0, output_.Width, output_.Height});
}

}  // namespace zarvex
