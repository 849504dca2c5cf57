/*
 * Plays a stream's decoded sound through an SDL audio device. The constructor starts the SDL audio
 * subsystem, builds the decoder and then opens the device, recording any failure in error_; Start
 * unpauses the device and Close releases the device before the subsystem. On SDL's thread each
 * Callback request is filled from the current chunk, and a new chunk is taken from the decoder
 * whenever that one runs out, with a block of silence when none is ready. endClock_ is the stream
 * time at the end of the last chunk taken, and clock_ subtracts the bytes of that chunk not yet
 * handed to SDL.
 */
#include "player/audio_output.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "player/packet_queue.h"

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

namespace {

constexpr int kBytesPerSample = 2;
// Played while no decoded sound is at hand.
constexpr std::array<std::uint8_t, 1024> kSilence{};

int DeviceChannels(const AVCodecContext& decoder) {
    const int channels = decoder.ch_layout.nb_channels;
    // Mono and stereo stay as they are; any other count, e.g. 6, is mixed to 2.
    return channels == 1 || channels == 2 ? channels : 2;
}

}  // namespace

TAudioOutput::TAudioOutput(const TSources& sources, const std::string& driverName, double startSeconds)
    : sources_(sources),
      channels_(DeviceChannels(*sources.Decoder)),
      endClock_(startSeconds),
      clock_(startSeconds) {
    subsystem_ = std::make_unique<TSdlAudioSubsystem>(driverName);
    // On failure neither the decoder nor the device is made; Start checks for the device.
    if (!subsystem_->Started()) {
        error_ = "SDL_OpenAudio() failed: " + subsystem_->Error();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sources.Decoder->sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels_);
    wanted.samples = kDeviceSamples;
    wanted.callback = &TAudioOutput::Callback;
    wanted.userdata = this;
    // Made before the device: its callback may run as soon as the device is unpaused.
    decoder_.emplace(*sources.Decoder, sources.TimeBase, channels_, wanted.freq, sources.LogSender);
    device_ = std::make_unique<TSdlAudioDevice>(wanted, obtained_);
    if (!device_->IsOpen()) error_ = "SDL_OpenAudio() failed: " + device_->Error();
}

void TAudioOutput::Close() {
    // The device goes before the subsystem it belongs to.
    device_.reset();
    subsystem_.reset();
}

void TAudioOutput::Start() {
    if (device_ && device_->IsOpen()) SDL_PauseAudioDevice(device_->Id(), 0);
}

void TAudioOutput::Callback(void* self, Uint8* stream, int length) {
    static_cast<TAudioOutput*>(self)->Fill(stream, length);
}

void TAudioOutput::Fill(Uint8* stream, int length) {
    lastCallback_ = av_gettime_relative() / 1'000'000.0;
    // SDL2 hands over whatever the buffer held before.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    const double bytesPerSecond = static_cast<double>(obtained_.freq) * channels_ * kBytesPerSample;
    const bool mute = sources_.Sound->Mute;
    // Clamped to 0..SDL_MIX_MAXVOLUME, the range SDL_MixAudioFormat takes.
    const int volume = std::clamp(sources_.Sound->Volume.load(), 0, SDL_MIX_MAXVOLUME);
    while (length > 0) {
        if (currentIndex_ >= currentBytes_) {
            // Paused or held, the decoder returns an empty chunk and 1024 bytes of silence are
            // played.
            const TAudioChunk chunk = decoder_->Next(*sources_.Queue, *sources_.Paused || *sources_.Held);
            // After an abort the rest of the stream stays zero.
            if (sources_.Queue->Aborted()) break;
            currentIndex_ = 0;
            currentIsSound_ = chunk.Bytes > 0;
            if (currentIsSound_) {
                current_ = chunk.Data;
                currentBytes_ = chunk.Bytes;
                if (sources_.Samples && sources_.Samples->Enabled())
                    sources_.Samples->Append(reinterpret_cast<const std::int16_t*>(chunk.Data),
                                             chunk.Bytes / kBytesPerSample);
                // A chunk with a time stamp sets the clock and then adds its length: 4096 bytes at
                // 44100 Hz stereo is 4096 / 176400 ≈ 0.023 s.
                if (chunk.StartSeconds >= 0) endClock_ = chunk.StartSeconds;
                endClock_ += chunk.Bytes / bytesPerSecond;
            } else {
                current_ = kSilence.data();
                currentBytes_ = static_cast<int>(kSilence.size());
            }
        }
        const int count = std::min(length, currentBytes_ - currentIndex_);
        if (!mute && currentIsSound_)
            SDL_MixAudioFormat(stream, current_ + currentIndex_, AUDIO_S16SYS, static_cast<Uint32>(count),
                               volume);
        stream += count;
        length -= count;
        currentIndex_ += count;
    }
    // Silence left in the block does not count, so only sound not yet handed to SDL is taken off
    // endClock_.
    const int left = currentIsSound_ ? currentBytes_ - currentIndex_ : 0;
    bytesLeft_ = left;
    playedOut_ = !currentIsSound_;
    clock_ = endClock_ - left / bytesPerSecond;
}

}  // namespace zarvex
