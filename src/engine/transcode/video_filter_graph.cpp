/*
 * Builds a libavfilter graph that turns decoded pictures upright, crops them, scales them and runs
 * an optional user chain, delivering the output pixel format. Configure keeps its setup, so
 * Reconfigure can rebuild the graph for a new input size or format with the crop bands scaled to
 * match. Pictures enter through Push with microsecond pts and leave through Pull. The output
 * getters read the sink only after configuration.
 */
#include "engine/transcode/video_filter_graph.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/services/ascii_text.h"
#include "engine/services/display_rotation.h"
#include "engine/services/error_text.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace zarvex {

namespace {

// The buffer source's time base, so every picture pushed must carry its pts in microseconds.
constexpr AVRational kMicroseconds{1, 1000000};

// The filters that turn pictures clockwise by a rotation.
struct TTurnStep {
    const char* Filter;
    const char* Name;
    const char* Arguments;
};
// Example: 180 becomes a horizontal flip followed by a vertical flip; any value other than 90, 180
// or 270 adds no filter.
std::vector<TTurnStep> TurnSteps(int rotation) {
    switch (rotation) {
        case 90:
            return {{"transpose", "turn", "dir=clock"}};
        case 180:
            return {{"hflip", "turn", ""}, {"vflip", "turn2", ""}};
        case 270:
            return {{"transpose", "turn", "dir=cclock"}};
        default:
            return {};
    }
}

void Check(int result, const char* what) {
    if (result < 0) throw FFmpegException(ErrorText(what, result));
}

AVFilterInOutPtr Pad(const char* name, AVFilterContext* filter) {
    AVFilterInOutPtr pad(avfilter_inout_alloc());
    if (!pad) throw FFmpegException("Not enough memory");
    pad->name = av_strdup(name);
    pad->filter_ctx = filter;
    pad->pad_idx = 0;
    return pad;
}

AVFilterContext* AddFilter(AVFilterGraph* graph, const char* filter, const char* name,
                           const std::string& args) {
    AVFilterContext* context = nullptr;
    // An empty argument string is passed as nullptr, so the filter starts from its defaults.
    Check(avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name,
                                       args.empty() ? nullptr : args.c_str(), nullptr, graph),
          filter);
    return context;
}

// Four unsigned decimal numbers separated by ":".
bool IsFourNumbers(const std::string& text, int (&numbers)[4]) {
    char tail = 0;
    // Anything after the fourth number fills the %c, so "1:2:3:4x" reads five items; the digit
    // loop then rejects the signs and blanks that %d accepts.
    if (std::sscanf(text.c_str(), "%d:%d:%d:%d%c", &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                    &tail) != 4)
        return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ':') return false;
    }
    return true;
}

}  // namespace

std::string RewriteLegacyCrop(const std::string& chain) {
    std::string result;
    std::size_t start = 0;
    // Entries are split at ',' and ';' and the separators copied back; the <= bound still visits
    // the empty entry after a trailing separator, and an empty chain yields "".
    while (start <= chain.size()) {
        std::size_t end = chain.find_first_of(",;", start);
        if (end == std::string::npos) end = chain.size();
        const std::string entry = chain.substr(start, end - start);
        const std::string trimmed(TrimBlanks(entry));
        int n[4];
        // The legacy order is x:y:w:h, so "crop=10:20:300:200" becomes
        // "crop=w=300:h=200:x=10:y=20"; blanks around a rewritten entry are dropped, while other
        // entries keep theirs.
        if (trimmed.rfind("crop=", 0) == 0 && IsFourNumbers(trimmed.substr(5), n)) {
            result += "crop=w=" + std::to_string(n[2]) + ":h=" + std::to_string(n[3]) +
                      ":x=" + std::to_string(n[0]) + ":y=" + std::to_string(n[1]);
        } else {
            result += entry;
        }
        if (end < chain.size()) result += chain[end];
        start = end + 1;
    }
    return result;
}

void TVideoFilterGraph::Configure(const TFilterGraphSetup& setup) {
    setup_ = setup;
    // Resetting frees the previous graph together with its filters, so source_ and sink_ are set
    // again below before any use.
    graph_.reset(avfilter_graph_alloc());
    if (!graph_) throw FFmpegException("Not enough memory");
    AVFilterGraph* graph = graph_.get();
    char flags[32];
    std::snprintf(flags, sizeof flags, "flags=0x%X", static_cast<unsigned>(setup.ScalerFlags));
    graph->scale_sws_opts = av_strdup(flags);

    const AVRational aspect = setup.InputSampleAspect.num > 0 ? setup.InputSampleAspect : AVRational{0, 1};
    char args[256];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                  setup.InputWidth, setup.InputHeight, static_cast<int>(setup.InputFormat), kMicroseconds.num,
                  kMicroseconds.den, aspect.num, aspect.den);
    source_ = AddFilter(graph, "buffer", "src", args);

    sink_ = nullptr;
    Check(avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                       graph),
          "buffersink");
    // The sink accepts only the output format, so the graph converts whatever reaches it into that
    // format.
    const AVPixelFormat formats[] = {setup.OutputFormat, AV_PIX_FMT_NONE};
    Check(av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN),
          "buffersink");

    AVFilterContext* last = source_;
    for (const TTurnStep& step : TurnSteps(setup.Rotation)) {
        AVFilterContext* turn = AddFilter(graph, step.Filter, step.Name, step.Arguments);
        Check(avfilter_link(last, 0, turn, 0), step.Name);
        last = turn;
    }
    const bool sideways = TurnsSideways(setup.Rotation);
    const int uprightWidth = sideways ? setup.InputHeight : setup.InputWidth;
    const int uprightHeight = sideways ? setup.InputWidth : setup.InputHeight;
    // Crop bands apply to the upright picture: rotation 90 on 1920x1080 gives 1080x1920, and left
    // and right bands of 40 leave a width of 1000.
    const int croppedWidth = uprightWidth - setup.CropLeft - setup.CropRight;
    const int croppedHeight = uprightHeight - setup.CropTop - setup.CropBottom;
    if (setup.CropTop || setup.CropBottom || setup.CropLeft || setup.CropRight) {
        std::snprintf(args, sizeof args, "w=%d:h=%d:x=%d:y=%d", croppedWidth, croppedHeight, setup.CropLeft,
                      setup.CropTop);
        AVFilterContext* crop = AddFilter(graph, "crop", "crop", args);
        Check(avfilter_link(last, 0, crop, 0), "crop");
        last = crop;
    }
    // A scale filter is added only when the target differs from the cropped size; for example,
    // 1920x1080 to 1280x720 adds "1280:720:sws_flags=<flags>".
    if (setup.Width != croppedWidth || setup.Height != croppedHeight) {
        std::snprintf(args, sizeof args, "%d:%d:sws_flags=%d", setup.Width, setup.Height, setup.ScalerFlags);
        AVFilterContext* scale = AddFilter(graph, "scale", "scale", args);
        Check(avfilter_link(last, 0, scale, 0), "scale");
        last = scale;
    }
    if (!setup.Chain.empty()) {
        AVFilterInOutPtr outputs = Pad("in", last);
        AVFilterInOutPtr inputs = Pad("out", sink_);
        // avfilter_graph_parse_ptr may replace or free the lists, so raw pointers go in and
        // whatever comes back is owned again before Check can throw.
        AVFilterInOut* in = inputs.release();
        AVFilterInOut* out = outputs.release();
        const int parsed =
            avfilter_graph_parse_ptr(graph, RewriteLegacyCrop(setup.Chain).c_str(), &in, &out, nullptr);
        inputs.reset(in);
        outputs.reset(out);
        Check(parsed, setup.Chain.c_str());
    } else {
        Check(avfilter_link(last, 0, sink_, 0), "buffersink");
    }
    // Negotiates formats and sizes across all links; only after this do the sink's output getters
    // return final values.
    Check(avfilter_graph_config(graph, nullptr), "filters");
}

void TVideoFilterGraph::Reconfigure(int width, int height, AVPixelFormat format) {
    TFilterGraphSetup setup = setup_;
    // The bands follow the upright picture in proportion, on even lines and columns.
    const auto scaled = [](int band, int size, int reference) {
        // Example: a top band of 20 at height 1080 that becomes 720 gives 20*720/1080 = 13,
        // rounded down to 12; an old size of zero keeps the band.
        return reference > 0 ? (band * size / reference) & ~1 : band;
    };
    // On a sideways turn the upright height is the input width; the output width and height stay
    // as configured.
    const bool sideways = TurnsSideways(setup_.Rotation);
    const int oldHeight = sideways ? setup_.InputWidth : setup_.InputHeight;
    const int oldWidth = sideways ? setup_.InputHeight : setup_.InputWidth;
    const int newHeight = sideways ? width : height;
    const int newWidth = sideways ? height : width;
    setup.CropTop = scaled(setup_.CropTop, newHeight, oldHeight);
    setup.CropBottom = scaled(setup_.CropBottom, newHeight, oldHeight);
    setup.CropLeft = scaled(setup_.CropLeft, newWidth, oldWidth);
    setup.CropRight = scaled(setup_.CropRight, newWidth, oldWidth);
    setup.InputWidth = width;
    setup.InputHeight = height;
    setup.InputFormat = format;
    Configure(setup);
}

bool TVideoFilterGraph::Accepts(const AVFrame* picture) const {
    return picture->width == setup_.InputWidth && picture->height == setup_.InputHeight &&
           picture->format == setup_.InputFormat;
}

int TVideoFilterGraph::OutputWidth() const {
    return av_buffersink_get_w(sink_);
}

int TVideoFilterGraph::OutputHeight() const {
    return av_buffersink_get_h(sink_);
}

AVRational TVideoFilterGraph::OutputSampleAspect() const {
    return av_buffersink_get_sample_aspect_ratio(sink_);
}

AVRational TVideoFilterGraph::OutputTimeBase() const {
    return av_buffersink_get_time_base(sink_);
}

void TVideoFilterGraph::Push(AVFrame* picture) {
    // With KEEP_REF the graph takes its own reference, and the caller keeps its picture unchanged.
    Check(av_buffersrc_add_frame_flags(source_, picture, AV_BUFFERSRC_FLAG_KEEP_REF),
          "Error while filtering");
}

bool TVideoFilterGraph::Pull(AVFrame* out) {
    av_frame_unref(out);
    const int result = av_buffersink_get_frame(sink_, out);
    // EAGAIN means the graph needs another picture, and EOF means it is drained; both end a pull
    // loop without an exception.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return false;
    Check(result, "Error while filtering");
    return true;
}

}  // namespace zarvex
