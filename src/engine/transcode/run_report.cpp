// Progress reports, the final size report and the statistics file ("vstats").
#include <cmath>
#include <cstdio>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/text_functions.h"
#include "engine/transcode/report_text.h"
#include "engine/transcode/transcode_run.h"

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

// Builds the final size report: kilobytes of video, audio and global headers, plus the share by
// which the whole output exceeds that counted payload. Example: 900 counted bytes and a total of
// 1000 give an overhead of about 11.1%.
std::string SizeReportLine(std::int64_t videoBytes, std::int64_t audioBytes, std::int64_t headerBytes,
                           std::int64_t totalSize) {
    const std::int64_t counted = videoBytes + audioBytes + headerBytes;
    // With nothing counted, the overhead is reported as zero rather than dividing by zero.
    const double overhead = counted == 0 ? 0.0 : 100.0 * static_cast<double>(totalSize - counted) / counted;
    std::string line;
    line += FormatText("video:%1.0fkB audio:%1.0fkB global headers:%1.0fkB muxing overhead %f%%\r\n",
                       videoBytes / 1024.0, audioBytes / 1024.0, headerBytes / 1024.0, overhead);
    return line;
}

// Builds one progress line from the output streams. It sends the line to the progress listener
// when one is connected and logs it otherwise, and on the last call it also logs the size report.
// It returns early, reporting nothing, while the first video stream has no frame yet.
void TTranscodeRun::Report(bool last, int fileIndex) {
    const TOptionState& state = State();
    TFFLogger& logger = TFFLogger::Instance();
    TProgressInfo info;
    info.FileIndex = fileIndex;
    info.TotalDuration = expectedDuration_;
    // Only the first output's size is reported. When that size can't be queried (negative), the
    // current write position is used instead.
    if (AVIOContext* pb = outputs_.front()->Context->pb) {
        info.TotalSize = avio_size(pb);
        if (info.TotalSize < 0) info.TotalSize = avio_tell(pb);
    }

    std::string line;
    // Sentinel above any real time; the loop keeps the smallest positive end time among all
    // streams.
    double time = 1e10;
    bool firstVideo = true;
    for (const TOutputStreamState& out : outputStreams_) {
        if (out.Stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Quality is held in lambda units, and dividing by FF_QP2LAMBDA gives a QP-like value.
            // -1 marks a stream that is not encoded.
            const float quality = out.EncodingNeeded ? static_cast<float>(out.Quality) / FF_QP2LAMBDA : -1.0f;
            if (!firstVideo) {
                line += FormatText("q=%2.1f ", quality);
            } else {
                firstVideo = false;
                // Nothing is said before the first picture is out.
                if (out.FrameNumber < 1) return;
                const double elapsed = static_cast<double>(av_gettime_relative() - startTime_) / AV_TIME_BASE;
                info.FrameNumber = out.FrameNumber;
                // Rounded average rate since start; during the first second fps shows 0. Example:
                // 250 frames after 10 s gives 25.
                info.FPS = elapsed > 1 ? static_cast<int>(out.FrameNumber / elapsed + 0.5) : 0;
                info.Quality = quality;
                line += FormatText("frame=%5d fps=%3d q=%3.1f ", info.FrameNumber, info.FPS, quality);
                if (last) line += "L";
                if (state.QpHistogram) {
                    // Counts the rounded quality into the histogram, ignoring values outside its
                    // size. The line then shows the first 32 buckets, each as one hex digit of
                    // log2(count+1), so a bucket with 7 hits shows 3.
                    const int qp = std::lrint(quality);
                    if (qp >= 0 && qp < static_cast<int>(qpHistogram_.size()))
                        ++qpHistogram_[static_cast<std::size_t>(qp)];
                    for (int j = 0; j < 32; ++j)
                        line += FormatText("%X", static_cast<int>(std::lrint(std::log2(
                                                     qpHistogram_[static_cast<std::size_t>(j)] + 1))));
                }
            }
        }
        // Each stream has reached the end of the last packet written for it.
        const std::int64_t end = out.Writer ? out.Writer->EndTime() : AV_NOPTS_VALUE;
        if (end != AV_NOPTS_VALUE) {
            const double seconds = static_cast<double>(end) * av_q2d(out.Stream->time_base);
            if (seconds > 0 && seconds < time) time = seconds;
        }
    }
    // A time below 0.01 s, or no stream time at all, becomes 0.01 so the bit-rate division stays
    // finite.
    if (time < 0.01 || time >= 1e10) time = 0.01;

    const bool connected = events_ && events_->ProgressConnected();
    if (connected || state.Verbosity > 0 || last) {
        // Bit rate in kbit/s from the output size over the smallest stream time: 125000 bytes over
        // 10 s give 100.
        const double bitRate = static_cast<double>(info.TotalSize) * 8 / time / 1000;
        line += FormatText("size=%8.0fkB time=%0.2f bitrate=%6.1fkbits/s", info.TotalSize / 1024.0, time,
                           bitRate);
        if (counters_.Duplicated || counters_.Dropped)
            line += FormatText(" dup=%d drop=%d", counters_.Duplicated, counters_.Dropped);
        // A change in the duplicate/drop counts is logged once even when a listener receives
        // progress, and then the flag is cleared.
        if (counters_.DupDropChanged && state.Verbosity >= 0 && connected) {
            counters_.DupDropChanged = false;
            logger.Log(sender_, llVerbose, line);
        }
        if (connected) {
            info.CurrentDuration = static_cast<std::int64_t>(time * AV_TIME_BASE);
            info.BitRate = static_cast<float>(bitRate);
            events_->Progress(info);
        } else if (state.Verbosity >= 0) {
            logger.Log(sender_, llVerbose, line);
        }
    }
    if (last && state.Verbosity >= 0)
        logger.Log(sender_, llVerbose,
                   SizeReportLine(counters_.VideoBytes, counters_.AudioBytes, counters_.HeaderBytes,
                                  info.TotalSize));
}

// Appends one line for an encoded video frame to the statistics file, opening the file on first
// use. A failed open throws.
void TTranscodeRun::WriteStatisticsLine(const TOutputStreamState& out, int frameSize) {
    const std::string& name = State().VStatsFileName;
    if (!statisticsFile_) {
        statisticsFile_.reset(std::fopen(name.c_str(), "w"));
        if (!statisticsFile_) throw FFmpegException("fopen fail: " + name);
    }
    const AVCodecContext* encoder = out.Encoder;
    std::FILE* file = statisticsFile_.get();
    std::fprintf(file, "frame= %5d q= %2.1f ", out.FrameNumber,
                 static_cast<double>(out.Quality) / FF_QP2LAMBDA);
    std::fprintf(file, "f_size= %6d ", frameSize);
    const double base = av_q2d(encoder->time_base);
    // The frame's time comes from its pts in the encoder time base and is clamped to 0.01 s so the
    // average stays finite.
    double time = static_cast<double>(out.SyncPts) * base;
    if (time < 0.01) time = 0.01;
    // The instantaneous rate treats the frame as lasting one encoder time-base tick: a 5000-byte
    // frame at 1/25 gives 1000 kbit/s.
    const double bitRate = frameSize * 8 / base / 1000;
    // The average rate is all video bytes so far over the frame's time.
    const double average = static_cast<double>(counters_.VideoBytes) * 8 / time / 1000;
    std::fprintf(file, "s_size= %8.0fkB time= %0.3f br= %7.1fkbits/s avg_br= %7.1fkbits/s ",
                 static_cast<double>(counters_.VideoBytes) / 1024, time, bitRate, average);
    std::fprintf(file, "type= %c\n", av_get_picture_type_char(static_cast<AVPictureType>(out.PictureType)));
}

}  // namespace zarvex
