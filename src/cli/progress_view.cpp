#include "cli/progress_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "cli/json_text.h"
#include "core/time_text.h"

namespace zarvex::cli {
namespace {

constexpr int kBarWidth = 24;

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
    if (f.Eta) line += "  ETA " + TimeTextSec(static_cast<std::int64_t>(std::ceil(*f.Eta)));
    return line;
}

class TTerminalBars : public IProgressView {
public:
    explicit TTerminalBars(std::ostream& out) : out_(out) {}

    void Begin(const std::vector<std::string>& sources) override {
        for (const std::string& source : sources) {
            names_.push_back(std::filesystem::path(source).filename().string());
            out_ << names_.back() << " waiting\n";
        }
        out_.flush();
    }
    void Progress(int task, const TProgressInfo& info, double elapsed) override {
        Redraw(task, BarLine(names_[task], Figures(info, elapsed)));
    }
    void Done(int task, const TTerminateInfo& info) override {
        Redraw(task, names_[task] + (info.Finished ? " done" : info.Failed ? " failed" : " stopped"));
    }

private:
    // Up to the task's line, rewrite it, and back below the last line.
    void Redraw(int task, const std::string& line) {
        if (task < 0 || task >= static_cast<int>(names_.size())) return;
        const int up = static_cast<int>(names_.size()) - task;
        out_ << "\x1b[" << up << "A\r\x1b[2K" << line << "\x1b[" << up << "B\r";
        out_.flush();
    }

    std::ostream& out_;
    std::vector<std::string> names_;
};

class TJsonLines : public IProgressView {
public:
    explicit TJsonLines(std::ostream& out) : out_(out) {}

    void Begin(const std::vector<std::string>& sources) override { sources_ = sources; }
    void Progress(int task, const TProgressInfo& info, double elapsed) override {
        const TProgressFigures f = Figures(info, elapsed);
        TJsonObject json;
        json.Add("event", "progress").Add("task", task).Add("source", Source(task));
        f.Percent ? json.Add("percent", *f.Percent) : json.AddNull("percent");
        json.Add("time", f.Time).Add("size", f.Size).Add("frame", info.FrameNumber);
        f.Speed ? json.Add("speed", *f.Speed) : json.AddNull("speed");
        f.Eta ? json.Add("eta", *f.Eta) : json.AddNull("eta");
        out_ << json.Text() << std::endl;
    }
    void Done(int task, const TTerminateInfo& info) override {
        out_ << TJsonObject()
                    .Add("event", "done")
                    .Add("task", task)
                    .Add("source", Source(task))
                    .Add("finished", info.Finished)
                    .Add("failed", info.Failed)
                    .Add("error", info.ErrorMessage)
                    .Text()
             << std::endl;
    }

private:
    std::string Source(int task) const {
        return task >= 0 && task < static_cast<int>(sources_.size()) ? sources_[task] : std::string();
    }

    std::ostream& out_;
    std::vector<std::string> sources_;
};

class TSilentView : public IProgressView {
public:
    void Begin(const std::vector<std::string>&) override {}
    void Progress(int, const TProgressInfo&, double) override {}
    void Done(int, const TTerminateInfo&) override {}
};

}  // namespace

TProgressFigures Figures(const TProgressInfo& info, double elapsedSeconds) {
    TProgressFigures f;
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
