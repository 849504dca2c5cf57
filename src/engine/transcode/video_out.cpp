// The video path of a run: pre-processing of decoded pictures, the filter graph or the legacy crop
// and scale, video sync, encoding and the preview call point.
#include <algorithm>
#include <new>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/deinterlace.h"
#include "engine/transcode/transcode_run.h"
#include "engine/transcode/video_sync.h"

extern "C" {
#include <libavutil/intreadwrite.h>
#include <libavutil/pixdesc.h>
}

namespace zarvex {

namespace {

// A private picture of the decoded one's size and format: reused, replaced when the size or
// format changes, given new buffers only while the encoder or the filters still hold the old.
bool PreparePrivatePicture(AVFramePtr& picture, const AVFrame* decoded) {
    // The picture is allocated on first use; a failed allocation returns false and the caller goes
    // on with the decoded picture.
    if (!picture) picture.reset(av_frame_alloc());
    if (!picture) return false;
    AVFrame* target = picture.get();
    // No buffers (a fresh or released frame) or a change of size or format gets buffers of the
    // decoded picture's geometry; e.g. 640x480 to 1280x720 drops the old buffers.
    if (!target->buf[0] || target->width != decoded->width || target->height != decoded->height ||
        target->format != decoded->format) {
        av_frame_unref(target);
        target->width = decoded->width;
        target->height = decoded->height;
        target->format = decoded->format;
        return av_frame_get_buffer(target, 0) >= 0;
    }
    // make_writable copies into new buffers only while another reference shares them, such as a
    // held picture; otherwise the same buffers are written again.
    return av_frame_make_writable(target) >= 0;
}

bool Holding(const TOutputStreamState& out) {
    // PlaceHeld releases Held after use, so an allocated frame without buffers counts as holding
    // nothing.
    return out.Held && out.Held->buf[0];
}

}  // namespace

void TTranscodeRun::DeliverVideo(TInputStreamState& in, AVFrame* decoded) {
    ++counters_.DecodedPictures;
    AVFrame* picture = Preprocess(in, decoded);
    if (!Deliverable(in, in.Pts)) return;
    // Pointer subtraction: in must be an element of inputStreams_, whose position is the index
    // outputs name as their Source.
    const int index = static_cast<int>(&in - inputStreams_.data());
    for (TOutputStreamState& out : outputStreams_) {
        if (out.Source != index || !out.EncodingNeeded) continue;
        // No graph: the legacy crop and scale in PictureToEncode does the work.
        if (!out.Graph) {
            VideoOut(out, in, picture);
            continue;
        }
        // A new input size or format rebuilds the graph; the encoder keeps the size it was set up
        // with, so a graph that now gives another size ends the run.
        if (!out.Graph->Accepts(picture)) {
            LogSizeChange(in, picture);
            out.Graph->Reconfigure(picture->width, picture->height,
                                   static_cast<AVPixelFormat>(picture->format));
            if (out.Graph->OutputWidth() != out.Encoder->width ||
                out.Graph->OutputHeight() != out.Encoder->height)
                throw FFmpegException("The filters give another picture size since the input size changed");
        }
        // The graph's source takes microseconds, the unit of in.Pts; the decoder's own pts on the
        // picture is overwritten.
        picture->pts = in.Pts;
        out.Graph->Push(picture);
        AVFrame* filtered = filtered_.get();
        // One push may give no picture or several; each one's time is turned back into
        // microseconds and written into in.Pts, so VideoOut places it by its filtered time.
        while (out.Graph->Pull(filtered)) {
            in.Pts = av_rescale_q(filtered->pts, out.Graph->OutputTimeBase(), AV_TIME_BASE_Q);
            VideoOut(out, in, filtered);
        }
    }
}

AVFrame* TTranscodeRun::Preprocess(TInputStreamState& in, AVFrame* decoded) {
    const bool hook = events_ && events_->HookConnected();
    const bool modules = !options_.Hooks().Empty();
    const bool deinterlace = State().Deinterlace;
    // None of the three wanted: the decoded picture goes on untouched and no copy is made.
    if (!hook && !modules && !deinterlace) return decoded;

    // Hooks and deinterlacing work on a private copy: the decoder may still use its picture.
    if (!PreparePrivatePicture(preprocessed_, decoded)) {
        TFFLogger::Instance().Log(sender_, llError, "hook buf malloc error.");
        // On failure no hook or module sees this picture, and it is not deinterlaced.
        return decoded;
    }
    AVFrame* target = preprocessed_.get();
    if (deinterlace) {
        if (!DeinterlaceBlend(decoded, target)) {
            TFFLogger::Instance().Log(sender_, llError, "Deinterlacing failed.");
            // A failed blend falls back to the decoded picture, and the hooks below then work on
            // it directly.
            target = decoded;
        }
    } else if (av_frame_copy(target, decoded) < 0) {
        target = decoded;
    }
    // Time stamp and other properties are copied only onto the private picture; a fallback already
    // has them.
    if (target != decoded) av_frame_copy_props(target, decoded);
    // A connected event hook wins: the modules run only when there is none.
    if (hook) {
        events_->Hook(target, in.Pts, counters_.DecodedPictures);
    } else if (modules) {
        options_.Hooks().Process(target, in.Pts);
    }
    return target;
}

void TTranscodeRun::LogSizeChange(const TInputStreamState& in, const AVFrame* picture) {
    const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture->format));
    TFFLogger::Instance().LogFmt(sender_, llQuiet, "Input Stream #%d.%d frame size changed to %dx%d, %s",
                                 in.FileIndex, in.StreamIndex, picture->width, picture->height,
                                 format ? format : "none");
}

double TTranscodeRun::SyncTarget(const TOutputStreamState& out, std::int64_t time) const {
    // From microseconds to frames of the encoder: e.g. time 2,040,000 with StartTime and offset 0
    // is 2.04 s, and at a time base of 1/25 that is 51.0.
    const double seconds = static_cast<double>(time - State().StartTime + out.TimeOffset) / AV_TIME_BASE;
    return seconds / av_q2d(out.Encoder->time_base);
}

void TTranscodeRun::VideoOut(TOutputStreamState& out, TInputStreamState& in, AVFrame* picture) {
    const TOptionState& state = State();
    const double target = SyncTarget(out, in.Pts);
    // VideoSync 0: SyncPts follows the rounded target of each picture, then moves one slot past
    // the one encoded.
    if (state.VideoSync == 0) {
        // Pass through: the picture keeps its own time, never dropped or duplicated.
        out.SyncPts = std::llrint(target);
        if (out.FrameNumber >= state.MaxVideoFrames) return;
        AVFrame* encoded = PictureToEncode(out, in, picture);
        if (!encoded || !control_.Proceed()) return;
        EncodeVideo(out, in.Quality, encoded);
        ++out.SyncPts;
        ++out.FrameNumber;
        return;
    }
    // The held picture learns where it ends; the first one has nothing before it, so it also fills
    // the slots before its own time.
    if (Holding(out)) PlaceHeld(out, target, false);
    AVFrame* encoded = PictureToEncode(out, in, picture);
    // A picture lost to the crop is not held; the one held before it has already been placed.
    if (!encoded) return;
    if (!out.Held) out.Held.reset(av_frame_alloc());
    // Held takes its own reference; while it holds them, PreparePrivatePicture must give the next
    // picture new buffers.
    if (!out.Held || av_frame_ref(out.Held.get(), encoded) < 0) throw std::bad_alloc();
    out.HeldTarget = target;
    // The later of NextPts and Pts keeps the end from lying before the picture's own time;
    // FlushHeld uses it for the last picture.
    out.HeldEnd = SyncTarget(out, std::max(in.NextPts, in.Pts));
    out.HeldQuality = in.Quality;
}

void TTranscodeRun::PlaceHeld(TOutputStreamState& out, double nextTarget, bool last) {
    const TOptionState& state = State();
    // Whether the muxer takes variable frame rates decides, with the "vsync" method, between
    // filling every slot and keeping gaps.
    const bool variableRate = out.File->Context->oformat->flags & AVFMT_VARIABLE_FPS;
    const TVideoSyncDecision sync = PlaceHeldPicture(ConstantRateSync(state.VideoSync, variableRate),
                                                     out.HeldTarget, nextTarget, out.SyncPts, last);
    out.SyncPts = sync.Next;
    int frames = sync.Frames;
    // Counted before the MaxVideoFrames cut below; e.g. constant rate, next slot 10, next target
    // 12.3: FirstSlot gives ceil(12.25) = 13, so 3 copies and 2 duplicates.
    if (frames == 0) {
        ++counters_.Dropped;
        counters_.DupDropChanged = true;
        if (state.Verbosity > 2) TFFLogger::Instance().Log(sender_, llVerbose, "*** drop!");
    } else if (frames > 1) {
        counters_.Duplicated += frames - 1;
        counters_.DupDropChanged = true;
        if (state.Verbosity > 2) TFFLogger::Instance().LogFmt(sender_, llVerbose, "*** %d dup!", frames - 1);
    }
    // Once MaxVideoFrames is reached this is 0 or less and nothing is encoded.
    frames = std::min(frames, state.MaxVideoFrames - out.FrameNumber);
    for (int i = 0; i < frames; ++i) {
        if (!control_.Proceed()) break;
        EncodeVideo(out, out.HeldQuality, out.Held.get());
        ++out.SyncPts;
        ++out.FrameNumber;
    }
    // Released even if the loop stopped early, so Holding is false until VideoOut holds again.
    av_frame_unref(out.Held.get());
}

void TTranscodeRun::FlushHeld(TOutputStreamState& out) {
    // The last picture lasts its own duration, and shows at least once.
    if (Holding(out)) PlaceHeld(out, out.HeldEnd, true);
}

AVFrame* TTranscodeRun::PictureToEncode(TOutputStreamState& out, const TInputStreamState& in,
                                        AVFrame* picture) {
    // Graph output is already final; the scaler runs only without a graph.
    if (out.Graph) return picture;
    if (out.Scaler->Changed(picture)) LogSizeChange(in, picture);
    try {
        return out.Scaler->Convert(picture);
    } catch (const FFmpegException& error) {
        // A crop that does not fit one picture costs that picture, unless errors end the run.
        if (std::string_view(error.what()) != "error cropping picture" || State().ExitOnError) throw;
        TFFLogger::Instance().Log(sender_, llError, error.what());
        return nullptr;
    }
}

void TTranscodeRun::EncodeVideo(TOutputStreamState& out, int quality, AVFrame* picture) {
    const TOptionState& state = State();
    AVCodecContext* encoder = out.Encoder;
    AVFrame* frame = encodeFrame_.get();
    // The fields below are set on a separate reference in the reused encodeFrame_, so the caller's
    // picture struct, and a held picture encoded again, stay as they were.
    if (av_frame_ref(frame, picture) < 0) throw std::bad_alloc();
    if (encoder->flags & (AV_CODEC_FLAG_INTERLACED_ME | AV_CODEC_FLAG_INTERLACED_DCT))
        frame->top_field_first = state.TopFieldFirst >= 0 ? state.TopFieldFirst : picture->top_field_first;
    // SameQuality passes the quality the decoder reported with the input; otherwise the encoder's
    // global quality.
    frame->quality = state.SameQuality ? quality : encoder->global_quality;
    // With no threshold the encoder chooses the picture type; otherwise the type from the source
    // picture is kept.
    if (!state.MeThreshold) frame->pict_type = AV_PICTURE_TYPE_NONE;
    // SyncPts counts slots of the encoder's time base, one per encoded picture.
    frame->pts = out.SyncPts;
    frame->pkt_duration = 0;
    frame->sample_aspect_ratio = encoder->sample_aspect_ratio;
    const int sent = avcodec_send_frame(encoder, frame);
    // Released before the result is checked, so encodeFrame_ is empty for the next call either
    // way.
    av_frame_unref(frame);
    if (sent < 0) throw FFmpegException("Video encoding failed");
    // The preview is shown only when this send made the encoder give at least one packet; its time
    // goes from slots back to microseconds.
    if (ReceiveVideoPackets(out) && events_ && events_->PreviewFlags())
        events_->Preview(picture, av_rescale_q(out.SyncPts, encoder->time_base, AV_TIME_BASE_Q),
                         counters_.DecodedPictures);
}

bool TTranscodeRun::ReceiveVideoPackets(TOutputStreamState& out) {
    AVCodecContext* encoder = out.Encoder;
    AVPacket* packet = outPacket_.get();
    const bool statistics = !State().VStatsFileName.empty();
    bool produced = false;
    int result = 0;
    // Takes every packet that is ready; EAGAIN or EOF ends the loop normally, any other result
    // throws below.
    while ((result = avcodec_receive_packet(encoder, packet)) >= 0) {
        produced = true;
        std::size_t size = 0;
        const std::uint8_t* quality = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &size);
        // Quality statistics: a little-endian 32-bit quality, then the picture type in byte 4, so
        // at least 5 bytes are needed.
        if (quality && size >= 5) {
            out.Quality = static_cast<int>(AV_RL32(quality));
            out.PictureType = quality[4];
        }
        counters_.VideoBytes += packet->size;
        if (out.PassLog && encoder->stats_out) out.PassLog->Append(encoder->stats_out);
        if (statistics) WriteStatisticsLine(out, packet->size);
        // A packet without duration lasts one frame: at 25/1 with a 1/25 time base that is 1.
        if (packet->duration == 0 && encoder->framerate.num > 0)
            packet->duration = av_rescale_q(1, av_inv_q(encoder->framerate), encoder->time_base);
        // Rescaled after the duration is filled in, so the duration is converted to the stream's
        // time base too.
        av_packet_rescale_ts(packet, encoder->time_base, out.Stream->time_base);
        out.Writer->Write(packet);
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) throw FFmpegException("Video encoding failed");
    return produced;
}

}  // namespace zarvex
