/*
 * Forwards every property, event setter and operation of the component to a TComponentCore. The
 * core is created in the constructor with a reference back to this component and destroyed with
 * it. The only things answered here are About, which the header keeps in about_, and Version,
 * which returns a function-local static string. That static lives for the whole program, so the
 * reference Version hands out never dangles.
 */
#include "engine/component/viroza_vor.h"

#include "engine/component/component_core.h"

namespace zarvex {

TCustomVIrozaVOR::TCustomVIrozaVOR() : core_(std::make_unique<TComponentCore>(*this)) {}

// Defaulted here, where TComponentCore is a complete type, because unique_ptr's deleter needs the
// full type and the header only declares it.
TCustomVIrozaVOR::~TCustomVIrozaVOR() = default;

const std::string& TCustomVIrozaVOR::Version() const {
    // Built once, on the first call; later calls return the same object.
    static const std::string version = "3.3";
    return version;
}

// Each getter and setter pair below only reads or writes the core's state; any limits, such as the
// floor on ProgressInterval, are kept by the core and not by this wrapper.
bool TCustomVIrozaVOR::Preview() const {
    return core_->Preview();
}
void TCustomVIrozaVOR::SetPreview(bool on) {
    core_->SetPreview(on);
}
bool TCustomVIrozaVOR::PreviewBitmap() const {
    return core_->PreviewBitmap();
}
void TCustomVIrozaVOR::SetPreviewBitmap(bool on) {
    core_->SetPreviewBitmap(on);
}
int TCustomVIrozaVOR::ProgressInterval() const {
    return core_->ProgressInterval();
}
void TCustomVIrozaVOR::SetProgressInterval(int milliseconds) {
    core_->SetProgressInterval(milliseconds);
}
TThreadPriority TCustomVIrozaVOR::ThreadPriority() const {
    return core_->ThreadPriority();
}
void TCustomVIrozaVOR::SetThreadPriority(TThreadPriority priority) {
    core_->SetThreadPriority(priority);
}
bool TCustomVIrozaVOR::TriggerEventInMainThread() const {
    return core_->TriggerEventInMainThread();
}
void TCustomVIrozaVOR::SetTriggerEventInMainThread(bool on) {
    core_->SetTriggerEventInMainThread(on);
}
int TCustomVIrozaVOR::TaskLogLevel() const {
    return core_->TaskLogLevel();
}
void TCustomVIrozaVOR::SetTaskLogLevel(int level) {
    core_->SetTaskLogLevel(level);
}

// Handlers are taken by value and moved into the core, so a caller passing a temporary or using
// std::move causes no copy of the std::function.
void TCustomVIrozaVOR::SetOnProgress(TProgressEvent handler) {
    core_->SetOnProgress(std::move(handler));
}
void TCustomVIrozaVOR::SetOnCustomHook(TCustomHookEvent handler) {
    core_->SetOnCustomHook(std::move(handler));
}
void TCustomVIrozaVOR::SetOnPreviewBitmap(TPreviewBitmapEvent handler) {
    core_->SetOnPreviewBitmap(std::move(handler));
}
void TCustomVIrozaVOR::SetOnTerminate(TTerminateEvent handler) {
    core_->SetOnTerminate(std::move(handler));
}
void TCustomVIrozaVOR::SetPreviewerFactory(TPreviewerFactory factory) {
    core_->SetPreviewerFactory(std::move(factory));
}

// The folder may be empty, which is the header's default argument.
bool TCustomVIrozaVOR::LoadLibraries(const std::string& folder) {
    return core_->LoadLibraries(folder);
}
// options may be nullptr, the header's default; what an absent record means is decided in the
// core.
int TCustomVIrozaVOR::AddTask(const std::string& fileName, const TInputOptions* options) {
    return core_->AddTask(fileName, options);
}
bool TCustomVIrozaVOR::SetOutputFile(int taskIndex, const std::string& fileName,
                                     const TOutputOptions* options) {
    return core_->SetOutputFile(taskIndex, fileName, options);
}
TAVProbe* TCustomVIrozaVOR::InputProbe(int taskIndex, int fileIndex) {
    return core_->InputProbe(taskIndex, fileIndex);
}
const TInputOptions* TCustomVIrozaVOR::InputOptions(int taskIndex, int fileIndex) const {
    return core_->InputOptions(taskIndex, fileIndex);
}
const TOutputOptions* TCustomVIrozaVOR::OutputOptions(int taskIndex, int fileIndex) const {
    return core_->OutputOptions(taskIndex, fileIndex);
}
int TCustomVIrozaVOR::TaskCount() const {
    return core_->TaskCount();
}
// The sign of concurrency, which chooses worker threads or the calling thread, is interpreted by
// the core; nothing is checked here.
void TCustomVIrozaVOR::StartTask(int concurrency) {
    core_->StartTask(concurrency);
}
void TCustomVIrozaVOR::Pause() {
    core_->Pause();
}
void TCustomVIrozaVOR::Resume() {
    core_->Resume();
}
void TCustomVIrozaVOR::Stop(bool wait) {
    core_->Stop(wait);
}
void TCustomVIrozaVOR::RemoveTask(int taskIndex) {
    core_->RemoveTask(taskIndex);
}
void TCustomVIrozaVOR::ClearTasks() {
    core_->ClearTasks();
}
const std::string& TCustomVIrozaVOR::LastError() const {
    return core_->LastError();
}
// Reports the core's state as it is; it is not cleared by the end of a run, only by ClearTasks.
bool TCustomVIrozaVOR::Busy() const {
    return core_->Busy();
}
TAVProbe& TCustomVIrozaVOR::AVProbe() {
    return core_->AVProbe();
}

}  // namespace zarvex
