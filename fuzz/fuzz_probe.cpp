// The media probe on a file held in memory: open, analyse, and every question the program asks.
#include <algorithm>
#include <cstring>

#include "engine/services/codec_lock.h"
#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_loader.h"
#include "probe/av_probe.h"

namespace {

// Shared by ReadPacket and Seek through the opaque pointer; Seek keeps Position between 0 and
// Size, so the subtraction in ReadPacket cannot wrap.
struct TMemoryFile {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Position = 0;
};

// Copies at most size bytes from Position; for example Size 10000, Position 8192 and size 4096
// give a count of 1808, and the next call returns AVERROR_EOF.
int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto& file = *static_cast<TMemoryFile*>(opaque);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(size), file.Size - file.Position);
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, file.Data + file.Position, count);
    file.Position += count;
    return static_cast<int>(count);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<TMemoryFile*>(opaque);
    // AVSEEK_SIZE asks only for the length; the mask drops flag bits such as AVSEEK_FORCE before
    // the origin is chosen.
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(file.Size);
    const std::int64_t base = (whence & 3) == SEEK_CUR   ? static_cast<std::int64_t>(file.Position)
                              : (whence & 3) == SEEK_END ? static_cast<std::int64_t>(file.Size)
                                                         : 0;
    // Guards base plus offset against overflow before it is formed.
    if (offset > INT64_MAX - base) return AVERROR(EINVAL);
    const std::int64_t position = base + offset;
    // A place past the end or before the start is refused and leaves Position as it was; for
    // example Size 100, SEEK_END and offset -30 give 70.
    if (position < 0 || position > static_cast<std::int64_t>(file.Size)) return AVERROR(EINVAL);
    file.Position = static_cast<std::size_t>(position);
    return position;
}

// A file in memory opens nothing else: playlists and references to other files are refused.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    // Loaded once per process; without the libraries no input can be tried, so a failure traps.
    static const bool loaded = TFFmpegLoader::Instance().Load(EngineLibraries());
    if (!loaded) __builtin_trap();

    TMemoryFile file{data, size};
    constexpr int kBufferSize = 4096;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    // Write flag 0 makes the context read-only; the buffer is freed by hand only when no context
    // took it.
    AVIOContextPtr io(avio_alloc_context(buffer, kBufferSize, 0, &file, ReadPacket, nullptr, Seek));
    if (!io) {
        av_free(buffer);
        return 0;
    }
    AVFormatContext* context = avformat_alloc_context();
    context->pb = io.get();
    // The custom I/O flag keeps the demuxer from closing pb; opened is declared after io, so the
    // format context closes before io is released.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->io_open = RefuseOtherFiles;
    if (avformat_open_input(&context, "memory", nullptr, nullptr) < 0) return 0;  // frees the context
    const AVFormatInputPtr opened(context);
    {
        TCodecLockGuard guard(CodecLock());
        if (avformat_find_stream_info(context, nullptr) < 0) return 0;
    }

    TAVProbe probe;
    probe.AttachContext(context);
    TFileStreamInfo info;
    probe.GetFileStreamInfo(info);
    // Runs from -1 to nb_streams, so every query also sees one index below and one above the valid
    // range; with two streams, -1 to 2.
    for (int stream = -1; stream < static_cast<int>(context->nb_streams) + 1; ++stream) {
        TVideoStreamInfo video;
        TAudioStreamInfo audio;
        probe.GetVideoStreamInfo(stream, video);
        probe.GetAudioStreamInfo(stream, audio);
        (void)probe.IsAudioStream(stream);
        (void)probe.IsVideoStream(stream);
    }
    (void)probe.GetInfoText();
    probe.CloseFile();
    return 0;
}
