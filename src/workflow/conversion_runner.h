#pragma once

// Runs a conversion: Start turns the checked rows into engine tasks and shows the progress
// window; the engine's events update the rows and the window; the end of the run closes it.
//
//   TConversionRunner runner(engine, list, {...}, mainWindow);
//   runner.Start();          // returns at once; the progress window is modal meanwhile
//   ...
//   runner.Detach();         // closing: no more events, every task stopped

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "editing/conversion_painter.h"
#include "editing/qt_mark_tools.h"
#include "engine/services/bgr_image.h"
#include "update/news_list.h"
#include "workflow/queue_progress.h"

class QWidget;

namespace zarvex {

class IDesktop;
class IMessageBox;
class IShutDown;
class TCustomVIrozaVOR;
class TFileList;
class TfrmProgress;
struct TPreviewInfo;
struct TTaskProgressInfo;
struct TTerminateInfo;

struct TConversionEnvironment {
    std::string SettingsFile;
    std::string ProfileFile;
    IMessageBox* Messages = nullptr;
    IDesktop* Desktop = nullptr;    // news links
    IShutDown* ShutDown = nullptr;  // after the last file, when asked
    std::function<void()> OpenOutputFolder;
    std::string ProductName;
    std::string NewestVersion;
};

class TConversionRunner : public QObject {
    Q_OBJECT
public:
    // Wires the engine's progress, preview bitmap and termination events to the runner, and its
    // per-frame hook to the painter of the rows' effects and marks.
    TConversionRunner(TCustomVIrozaVOR& engine, TFileList& list, TConversionEnvironment environment,
                      QWidget* window);
    ~TConversionRunner() override;

    // Nothing happens without checked rows. A row whose source does not open is skipped and its
    // "Progress" cell says so; an error that ends the whole Start (an unreadable setting, say)
    // propagates with the tasks queued so far left in the engine.
    void Start();
    bool Running() const { return running_; }
    const TTaskRowMap& TaskRows() const { return map_; }
    // Created by the first Start.
    TfrmProgress* ProgressWindow() const { return progress_; }

    // The engine's events stop reaching the runner, and every task is stopped and waited for.
    void Detach();

    // The news the progress window shows from now on.
    void SetNews(const TNewsList& news);

signals:
    // Before the engine's task list is cleared: the preview player must let go.
    void Starting();
    // Tasks are queued and the progress window opens.
    void RunStarted();
    // The run ended and the engine's task list is empty again.
    void RunEnded();

private:
    void Progress(const TTaskProgressInfo& info);
    void PreviewBitmap(const TPreviewInfo& info);
    void Terminated(const TTerminateInfo& info);
    void StopAll();
    void FinishRun();
    TfrmProgress& Window();

    TCustomVIrozaVOR& engine_;
    TFileList& list_;
    TConversionEnvironment env_;
    QWidget* window_;
    TfrmProgress* progress_ = nullptr;
    TTaskRowMap map_;
    TQtMarkTools markTools_;  // text at the screen's resolution, read once here on the main thread
    TConversionPainter painter_{markTools_.Tools()};  // each task's row values, copied at Start
    TBgrImage previewBitmap_;
    std::optional<TNewsList> news_;  // nothing until the update check gives news
    bool running_ = false;
    bool attached_ = true;
    bool stopping_ = false;    // within the engine's Stop, which delivers events while it waits
    bool endPending_ = false;  // the run's end arrived while stopping
};

}  // namespace zarvex
