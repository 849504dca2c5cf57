/*
 * Opens a media file, or adopts a format context from elsewhere, and answers questions about its
 * streams. LoadFile and AttachContext both check the libraries, close what was open and build the
 * summary, whose stream count and first audio and video indexes drive the index checks. Every
 * query needs a context first; failures go through ReportError, which logs them and keeps the text
 * as the last error. owned_ holds only contexts opened here; attached ones are merely referenced
 * and are not freed here.
 */
#include "probe/av_probe.h"

#include <cstdio>

#include "engine/services/codec_lock.h"
#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/ffmpeg_loader.h"
#include "engine/services/file_url.h"
#include "probe/info_text.h"
#include "probe/probe_summary.h"
#include "probe/stream_fields.h"

namespace zarvex {

namespace {

constexpr const char* kNotLoaded = "file not loaded.";

// Text longer than 95 characters is cut off.
std::string Numbered(const char* format, int number) {
    char text[96];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

const char* KindName(AVMediaType kind) {
    // Any kind other than audio is named video; the callers pass only these two.
    return kind == AVMEDIA_TYPE_AUDIO ? "audio" : "video";
}

}  // namespace

TAVProbe::~TAVProbe() {
    CloseFile();
}

// Throws with the message of the first library found missing, checked one library at a time.
void TAVProbe::CheckLibraries() {
    static const struct {
        TLibraryIndex Library;
        const char* Missing;
    } kNeeded[] = {
        {liAVCodec, "LibAVCodec not loaded."},
        {liAVFormat, "LibAVFormat not loaded."},
        {liAVUtil, "LibAVUtil not loaded."},
        {liSWScale, "LibSwScale not loaded."},
    };
    for (const auto& needed : kNeeded) {
        if (!TFFmpegLoader::Instance().IsLoaded(LibrarySet({needed.Library})))
            throw FFmpegException(needed.Missing);
    }
}

bool TAVProbe::LoadFile(const std::string& fileName, const std::string& forcedFormat) {
    CheckLibraries();
    // Closing first means a failed load leaves no file loaded at all.
    CloseFile();

    // A null format lets libavformat probe the file itself.
    const AVInputFormat* format = nullptr;
    if (!forcedFormat.empty()) {
        format = av_find_input_format(forcedFormat.c_str());
        if (!format) {
            // This failure sets the last error without logging it.
            lastError_ = "Unknown input format: " + forcedFormat;
            return false;
        }
    }

    AVFormatContext* opened = nullptr;
    if (const int result = avformat_open_input(&opened, FileUrl(fileName).c_str(), format, nullptr);
        result < 0) {
        ReportError(llError, ErrorText(fileName, result));
        return false;
    }
    // Ownership is taken only after a successful open, since a failed avformat_open_input leaves
    // nothing to free.
    owned_.reset(opened);
    context_ = opened;

    int analysed = 0;
    {
        // The stream analysis runs under the shared codec lock, released as soon as it returns.
        TCodecLockGuard guard(CodecLock());
        analysed = avformat_find_stream_info(context_, nullptr);
    }
    if (analysed < 0) {
        // A file whose streams cannot be analysed is closed again rather than kept half loaded.
        CloseFile();
        lastError_ = fileName + ": could not find codec parameters";
        return false;
    }

    // The summary is built after the analysis, and the forced format is recorded only on success.
    summary_ = Summarize(context_);
    forcedFormat_ = forcedFormat;
    return true;
}

void TAVProbe::AttachContext(AVFormatContext* context) {
    CheckLibraries();
    CloseFile();
    // owned_ was emptied by CloseFile, so this context stays the caller's and is not freed here.
    context_ = context;
    summary_ = Summarize(context_);
}

void TAVProbe::CloseFile() {
    forcedFormat_.clear();
    context_ = nullptr;
    owned_.reset();
    summary_ = Summarize(nullptr);
}

void TAVProbe::GetFileStreamInfo(TFileStreamInfo& info) {
    // Cleared first, so the caller gets empty info whenever a check fails.
    info = {};
    if (!context_) {
        ReportError(llWarning, kNotLoaded);
        return;
    }
    info = FileStreamInfo(context_);
}

void TAVProbe::GetAudioStreamInfo(int streamIndex, TAudioStreamInfo& info) {
    info = {};
    // StreamOfKind has already reported any failure; the info then stays empty.
    if (const AVStream* stream = StreamOfKind(streamIndex, AVMEDIA_TYPE_AUDIO))
        info = AudioStreamInfo(stream);
}

void TAVProbe::GetVideoStreamInfo(int streamIndex, TVideoStreamInfo& info) {
    info = {};
    if (const AVStream* stream = StreamOfKind(streamIndex, AVMEDIA_TYPE_VIDEO))
        info = VideoStreamInfo(stream);
}

bool TAVProbe::IsAudioStream(int streamIndex) {
    // CheckIndex runs first, so the stream array is indexed only with a loaded file and a valid
    // index.
    return CheckIndex(streamIndex) && ProbeMediaType(context_->streams[streamIndex]) == AVMEDIA_TYPE_AUDIO;
}

bool TAVProbe::IsVideoStream(int streamIndex) {
    return CheckIndex(streamIndex) && ProbeMediaType(context_->streams[streamIndex]) == AVMEDIA_TYPE_VIDEO;
}

std::string TAVProbe::GetInfoText() {
    if (!context_) {
        ReportError(llWarning, kNotLoaded);
        return {};
    }
    // The file size comes from the summary taken at load time.
    return InfoText(context_, FileName(), summary_.FileSize, FileStreamInfo(context_));
}

std::string TAVProbe::FileName() const {
    return context_ ? FileNameOfUrl(context_->url) : std::string();
}

std::string TAVProbe::FormatName() const {
    // Empty when no file is loaded or the context has no input format.
    return context_ && context_->iformat ? context_->iformat->name : "";
}

const AVStream* TAVProbe::StreamOfKind(int streamIndex, AVMediaType kind) {
    if (!context_) {
        ReportError(llWarning, kNotLoaded);
        return nullptr;
    }
    if (streamIndex < 0) {
        // A negative index asks for the first stream of the kind: −1 for audio becomes the
        // summary's first audio stream.
        streamIndex = kind == AVMEDIA_TYPE_AUDIO ? summary_.FirstAudioStream : summary_.FirstVideoStream;
        if (streamIndex < 0) {
            ReportError(llError, std::string("no ") + KindName(kind) + " stream.");
            return nullptr;
        }
    } else if (streamIndex >= summary_.StreamCount) {
        ReportError(llError, Numbered("stream index #%d is invalid.", streamIndex));
        return nullptr;
    }
    const AVStream* stream = context_->streams[streamIndex];
    // The kind check applies to explicit and default indexes alike.
    if (ProbeMediaType(stream) != kind) {
        ReportError(llError, Numbered("stream #%d is not ", streamIndex) + KindName(kind) + " stream.");
        return nullptr;
    }
    return stream;
}

bool TAVProbe::CheckIndex(int streamIndex) {
    if (!context_) {
        ReportError(llWarning, kNotLoaded);
        return false;
    }
    if (streamIndex < 0 || streamIndex >= summary_.StreamCount) {
        ReportError(llError, Numbered("stream index #%d is invalid.", streamIndex));
        return false;
    }
    return true;
}

void TAVProbe::ReportError(TLogLevel level, const std::string& text) {
    // Logged with this probe as the sender, then kept as the last error.
    TFFLogger::Instance().Log(this, level, text);
    lastError_ = text;
}

}  // namespace zarvex
