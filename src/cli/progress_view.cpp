/*
 * Turns engine progress reports into figures and shows them in one of three ways: bars redrawn in
 * place with terminal escape sequences, one JSON object per line, or nothing. Figures does the
 * arithmetic that both visible views share. Begin must come first, because both visible views keep
 * a pointer to the run's file list and later read each file's Task, Source, Status and Job through
 * it. That list must therefore stay alive and in place while the view is used.
 */
#include "cli/progress_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>

#include "cli/json_line.h"
#include "cli/printable_text.h"
#include "core/time_text.h"

namespace zarvex::cli {
namespace {

constexpr int kBarWidth = 24;

// Sizes under 1 MiB are shown in whole KiB, larger ones in MiB with one decimal: 524288 bytes
// gives "512 KiB" and 3145728 gives "3.0 MiB".
std::string SizeText(std::int64_t bytes) {
    char text[32];
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.0f KiB", bytes / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string BarLine(const std::string& name, const TProgressFigures& f) {
    const double percent = f.Percent.value_or(0);
    // Figures clamps the percentage to 0..100, so filled stays within 0..24: 50% gives
    // lround(12.0) = 12 '#' and 12 '-'. An unknown length draws an empty bar at 0%.
    const int filled = static_cast<int>(std::lround(percent / 100.0 * kBarWidth));
    std::string line = name + " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]";
    char figures[160];
    std::snprintf(figures, sizeof figures, " %3.0f%%  %s  %s", percent, TimeTextMs(f.Time).c_str(),
                  SizeText(f.Size).c_str());
    line += figures;
    if (f.Speed) {
        std::snprintf(figures, sizeof figures, "  %.1fx", *f.Speed);
        line += figures;
    }
    // The ETA is rounded up to whole seconds, so 29.2 s shows as 30.
    if (f.Eta) line += "  ETA " + TimeTextSec(static_cast<std::int64_t>(std::ceil(*f.Eta)));
    return line;
}

class TTerminalBars : public IProgressView {
public:
    explicit TTerminalBars(std::ostream& out) : out_(out) {}

    // A line for each file handed to the engine; the summary tells of the others.
    void Begin(const std::vector<TPreparedFile>& files) override {
        // Files with a negative Task never reach the engine and get no line. line_ maps each
        // remaining file index to its row, in print order.
        files_ = &files;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].Task < 0) continue;
            line_[static_cast<int>(i)] = static_cast<int>(names_.size());
            names_.push_back(PrintableText(std::filesystem::path(files[i].Source).filename().string()));
            out_ << names_.back() << " waiting\n";
        }
        out_.flush();
    }
    void Progress(int file, const TProgressInfo& info, double elapsed) override {
        const auto line = line_.find(file);
        // Reports for a file that has no line are ignored.
        if (line != line_.end()) Redraw(line->second, BarLine(names_[line->second], Figures(info, elapsed)));
    }
    void Done(int file) override {
        const auto line = line_.find(file);
        if (line != line_.end())
            Redraw(line->second, names_[line->second] + " " + StatusText((*files_)[file].Status));
    }

private:
    // Up to the line, rewrite it, and back below the last line.
    void Redraw(int line, const std::string& text) {
        const int up = static_cast<int>(names_.size()) - line;
        out_ << "\x1b[" << up << "A\r\x1b[2K" << text << "\x1b[" << up << "B\r";
        out_.flush();
    }

    std::ostream& out_;
    const std::vector<TPreparedFile>* files_ = nullptr;
    std::map<int, int> line_;  // file -> line
    std::vector<std::string> names_;
};

class TJsonLines : public IProgressView {
public:
    explicit TJsonLines(std::ostream& out) : out_(out) {}

    void Begin(const std::vector<TPreparedFile>& files) override {
        files_ = &files;
        // Files already settled before the run (not Pending) get their done line at once.
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].Status != TFileStatus::Pending) Done(static_cast<int>(i));
    }
    void Progress(int file, const TProgressInfo& info, double elapsed) override {
        const TProgressFigures f = Figures(info, elapsed);
        TJson json = Header("progress", file);
        // Unknown figures are written as null rather than left out, so every progress line has the
        // same members.
        json["percent"] = f.Percent ? TJson(*f.Percent) : TJson(nullptr);
        json["time"] = f.Time;
        json["size"] = f.Size;
        json["frame"] = info.FrameNumber;
        json["speed"] = f.Speed ? TJson(*f.Speed) : TJson(nullptr);
        json["eta"] = f.Eta ? TJson(*f.Eta) : TJson(nullptr);
        // std::endl flushes each line, so a reader at the other end of a pipe sees each event as
        // soon as it is written.
        out_ << JsonLine(json) << std::endl;
    }
    void Done(int file) override {
        const TPreparedFile& done = (*files_)[file];
        // A file was written and kept when the file converted or was stopped on the way.
        const bool written = done.Status == TFileStatus::Converted || done.Status == TFileStatus::Stopped;
        TJson json = Header("done", file);
        // output is null for failed and pending files, and also when the file has no job.
        json["output"] = written && done.Job ? TJson(done.Job->OutputFile) : TJson(nullptr);
        json["status"] = StatusText(done.Status);
        json["finished"] = done.Status == TFileStatus::Converted;
        json["failed"] = done.Status == TFileStatus::Failed;
        json["error"] = done.Error;
        out_ << JsonLine(json) << std::endl;
    }

private:
    TJson Header(const char* event, int file) const {
        const TPreparedFile& f = (*files_)[file];
        TJson json = TJson::object();
        json["event"] = event;
        json["file"] = file;
        // task is null for files that were never given to the engine.
        json["task"] = f.Task >= 0 ? TJson(f.Task) : TJson(nullptr);
        json["source"] = f.Source;
        return json;
    }

    std::ostream& out_;
    const std::vector<TPreparedFile>* files_ = nullptr;
};

class TSilentView : public IProgressView {
public:
    void Begin(const std::vector<TPreparedFile>&) override {}
    void Progress(int, const TProgressInfo&, double) override {}
    void Done(int) override {}
};

}  // namespace

// Time and TotalDuration are in microseconds. Percent exists only for a known length, Speed only
// once both media time and wall time have passed, and Eta only when both Percent and Speed do.
// Example: 30,000,000 µs done after 10 s, out of 120,000,000, gives 25%, a speed of 30/10 = 3.0x,
// and an ETA of (120 - 30)/3.0 = 30 s.
TProgressFigures Figures(const TProgressInfo& info, double elapsedSeconds) {
    TProgressFigures f;
    // A negative position from the engine counts as zero.
    f.Time = std::max<std::int64_t>(info.CurrentDuration, 0);
    f.Size = info.TotalSize;
    if (info.TotalDuration > 0) f.Percent = std::clamp(100.0 * f.Time / info.TotalDuration, 0.0, 100.0);
    if (elapsedSeconds > 0 && f.Time > 0) {
        f.Speed = f.Time / 1e6 / elapsedSeconds;
        if (info.TotalDuration > 0) f.Eta = std::max<double>(info.TotalDuration - f.Time, 0) / 1e6 / *f.Speed;
    }
    return f;
}

std::unique_ptr<IProgressView> MakeTerminalBars(std::ostream& out) {
    return std::make_unique<TTerminalBars>(out);
}

std::unique_ptr<IProgressView> MakeJsonLines(std::ostream& out) {
    return std::make_unique<TJsonLines>(out);
}

std::unique_ptr<IProgressView> MakeSilentView() {
    return std::make_unique<TSilentView>();
}

}  // namespace zarvex::cli
