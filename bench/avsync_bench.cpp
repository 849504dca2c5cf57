// Sound against picture per profile: converts the generated flash-and-beep clip with each profile
// as a fresh installation preselects it, reads the output back and prints when the flashes show
// and how far the beeps lie from them, beside the source's figures. With --ffmpeg, the ffmpeg
// program converts the clip with the same codecs, sizes and rates as a reference.
//
//   zarvex_avsync_bench WORKDIR [--ffmpeg] [CODE ...]
//
// Columns: the source's offset (beep minus flash, mean of the three flashes, ms; positive: the
// sound lags); for each converter the mean offset, the largest departure of one flash's offset from
// the source's (ms), and where the first flash shows, counted from the first picture (s: 1 s in the
// source; later by up to a frame where the frame rate changes, and by the start that a container
// needs for the audio encoder's priming). Sound-only outputs: how much later than in the source
// the beeps lie (a priming that the container cannot mark).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "engine/component/viroza_vor.h"
#include "engine/services/codec_substitutes.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"
#include "profiles/profile_file.h"
#include "sync_marks.h"
#include "test_media.h"

namespace {

using zarvex::testmedia::TSyncMarks;

struct TFigures {
    bool Valid = false;
    double Offset = NAN;      // mean beep minus flash, seconds
    double Departure = NAN;   // largest |offset - source offset| of one flash, seconds
    double FirstFlash = NAN;  // first flash from the first picture, seconds
    std::string Note;
};

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.empty() ? NAN : sum / static_cast<double>(values.size());
}

TFigures Figures(const std::string& file, const TSyncMarks& source) {
    TFigures figures;
    TSyncMarks marks;
    try {
        marks = zarvex::testmedia::ReadSyncMarks(file);
    } catch (const std::exception& error) {
        figures.Note = error.what();
        return figures;
    }
    if (!marks.HasVideo) {
        // Sound only: where the beeps lie against the source's.
        std::vector<double> shifts;
        for (std::size_t i = 0; i < std::min(marks.Beeps.size(), source.Beeps.size()); ++i)
            shifts.push_back(marks.Beeps[i] - source.Beeps[i]);
        figures.Valid = !shifts.empty();
        figures.Offset = Mean(shifts);
        return figures;
    }
    const std::vector<double> offsets = marks.Offsets();
    const std::vector<double> reference = source.Offsets();
    if (offsets.size() != reference.size()) {
        figures.Note = std::to_string(marks.Flashes.size()) + " flashes, " +
                       std::to_string(marks.Beeps.size()) + " beeps";
        return figures;
    }
    figures.Valid = true;
    figures.Offset = Mean(offsets);
    figures.Departure = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        figures.Departure = std::max(figures.Departure, std::fabs(offsets[i] - reference[i]));
    figures.FirstFlash = marks.Flashes[0] - marks.FirstPicture;
    return figures;
}

std::string Seconds(double seconds) {
    if (std::isnan(seconds)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string Ms(double seconds, bool sign = true) {
    if (std::isnan(seconds)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, sign ? "%+.1f" : "%.1f", seconds * 1000);
    return text;
}

// The ffmpeg program's arguments for the job's container, codecs, sizes and rates.
std::vector<std::string> ReferenceArguments(const zarvex::TJob& job) {
    const zarvex::TOutputOptions& out = job.Output;
    std::vector<std::string> args;
    const auto add = [&args](const std::string& name, const std::string& value) {
        if (value.empty()) return;
        args.push_back(name);
        args.push_back(value);
    };
    const auto number = [&add](const std::string& name, int value) {
        if (value > 0) add(name, std::to_string(value));
    };
    if (out.Target > 0) {
        static const char* const kTargets[] = {"", "vcd", "svcd", "dvd"};
        add("-target", std::string(out.TargetNorm == 2 ? "ntsc-" : "pal-") + kTargets[out.Target]);
    }
    // The engine's own container names that the program lacks.
    std::string format = out.FileFormat;
    if (format == "ipod" || format == "psp" || format == "ps3") format = "mp4";
    add("-f", format);
    if (out.DisableVideo) {
        args.push_back("-vn");
    } else {
        add("-c:v", zarvex::CurrentEncoderName(out.VideoCodec));
        add("-r", out.FrameRate);
        // The engine scales to the frame size before the filters (a letterbox pads the picture).
        std::string size = out.FrameSize;
        if (const std::size_t x = size.find('x'); x != std::string::npos) size[x] = ':';
        add("-vf", out.VideoFilters.empty() || size.empty() ? out.VideoFilters
                                                            : "scale=" + size + "," + out.VideoFilters);
        if (out.VideoFilters.empty()) add("-s", out.FrameSize);
        // Further options, one "name=value" a line (the DV profiles' pixel format).
        std::string rest = out.ExtOptions;
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of("\r\n");
            const std::string line = rest.substr(0, end);
            rest = end == std::string::npos ? "" : rest.substr(end + 1);
            if (const std::size_t equals = line.find('='); equals != std::string::npos)
                add("-" + line.substr(0, equals), line.substr(equals + 1));
        }
        number("-b:v", out.VideoBitrate);
    }
    if (out.DisableAudio) {
        args.push_back("-an");
    } else {
        add("-c:a", zarvex::CurrentEncoderName(out.AudioCodec));
        number("-ar", out.AudioSampleRate);
        number("-ac", out.AudioChannels);
        number("-b:a", out.AudioBitrate);
    }
    return args;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool RunReference(const std::string& source, const zarvex::TJob& job, const std::string& output) {
    std::string command = "ffmpeg -nostdin -v error -y -i " + Quoted(source);
    for (const std::string& arg : ReferenceArguments(job))
        command += " " + Quoted(arg);
    command += " " + Quoted(output) + (std::getenv("AVSYNC_DEBUG") ? "" : " >/dev/null 2>&1");
    if (std::getenv("AVSYNC_DEBUG")) std::fprintf(stderr, "%s\n", command.c_str());
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR [--ffmpeg] [CODE ...]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string work = argv[1];
    bool reference = false;
    std::vector<int> codes;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--ffmpeg") {
            reference = true;
        } else {
            codes.push_back(std::atoi(argv[i]));
        }
    }
    if (codes.empty()) codes = zarvex::CatalogueProfileCodes();
    fs::create_directories(work + "/out");
    fs::create_directories(work + "/ffmpeg");

    zarvex::TVIrozaVOR engine;
    if (!engine.LoadLibraries()) {
        std::fprintf(stderr, "%s\n", engine.LastError().c_str());
        return 1;
    }
    const std::string clip = zarvex::testmedia::MakeFlashAndBeep(work + "/flash.mp4");
    const TSyncMarks source = zarvex::testmedia::ReadSyncMarks(clip);
    std::printf("source (MPEG-4 and AAC in MP4, 25 fps, 44.1 kHz): offset %s ms, flashes at",
                Ms(Mean(source.Offsets())).c_str());
    for (const double flash : source.Flashes)
        std::printf(" %.3f", flash - source.FirstPicture);
    std::printf(" s\n\n");
    std::printf("%-5s %-4s %-18s %-22s %7s | %7s %6s %6s | %7s %6s %6s\n", "code", "ext", "video", "audio",
                "source", "zarvex", "worst", "flash", "ffmpeg", "worst", "flash");

    zarvex::TIniFile settings(work + "/settings.ini");
    settings.WriteString(zarvex::settings::Section, zarvex::settings::OutputDir, work + "/out");
    const zarvex::TProfileFile profiles{ZARVEX_PROFILE_FILE};
    for (const int code : codes) {
        zarvex::TScriptedMessageBox messages;
        zarvex::TlvFilesRecord row;
        row.SourceFile = clip;
        const zarvex::TRowJob built = zarvex::TJobRun(settings, profiles, messages).Build(row, code);
        if (!built.Job) {
            std::printf("%-5d job not built: %s\n", code, built.Error.c_str());
            continue;
        }
        const zarvex::TJob& job = *built.Job;
        std::optional<zarvex::TTerminateInfo> terminated;
        engine.SetOnTerminate([&terminated](zarvex::TCustomVIrozaVOR&, const zarvex::TTerminateInfo& info) {
            if (info.TaskIndex >= 0) terminated = info;
        });
        engine.ClearTasks();
        const zarvex::TSubmission submitted = zarvex::SubmitJob(engine, job);
        if (submitted.TaskIndex >= 0) engine.StartTask(0);
        TFigures ours;
        if (!terminated || terminated->Failed) {
            ours.Note = submitted.TaskIndex < 0 ? submitted.Error
                        : terminated            ? terminated->ErrorMessage
                                                : "?";
        } else {
            ours = Figures(job.OutputFile, source);
        }
        TFigures theirs;
        if (reference) {
            const std::string output = work + "/ffmpeg/" + fs::path(job.OutputFile).filename().string();
            if (RunReference(clip, job, output)) {
                theirs = Figures(output, source);
            } else {
                theirs.Note = "ffmpeg failed";
            }
        }
        const zarvex::TOutputOptions& out = job.Output;
        const std::string video =
            out.DisableVideo ? "-" : out.VideoCodec + " " + (out.FrameRate.empty() ? "src" : out.FrameRate);
        const std::string audio = out.AudioCodec + " " + std::to_string(out.AudioSampleRate);
        const std::string ext = fs::path(job.OutputFile).extension().string().substr(1);
        std::printf("%-5d %-4s %-18s %-22s %7s | %7s %6s %6s | %7s %6s %6s", code, ext.c_str(), video.c_str(),
                    audio.c_str(), out.DisableVideo ? "-" : Ms(Mean(source.Offsets())).c_str(),
                    Ms(ours.Offset).c_str(), Ms(ours.Departure, false).c_str(),
                    Seconds(ours.FirstFlash).c_str(), Ms(theirs.Offset).c_str(),
                    Ms(theirs.Departure, false).c_str(), Seconds(theirs.FirstFlash).c_str());
        if (!ours.Valid && !ours.Note.empty()) std::printf("  zarvex: %s", ours.Note.c_str());
        if (reference && !theirs.Valid && !theirs.Note.empty())
            std::printf("  ffmpeg: %s", theirs.Note.c_str());
        std::printf("\n");
        std::fflush(stdout);
        std::error_code ignored;
        fs::remove(job.OutputFile, ignored);
    }
    return 0;
}
