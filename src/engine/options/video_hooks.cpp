/*
 * Loads shared-library hook modules and runs them over decoded frames in the order they were
 * added. Add splits the text into arguments and loads the module at most once per process through
 * a mutex-guarded cache. It looks up Process, Configure and Release by name, lets Configure build
 * a context, and keeps the resulting THook. Process copies the frame's planes into a THookPicture
 * and calls every hook on it. Destroying a hook, through Clear or the chain's destructor, calls
 * its Release with its context.
 */
#include "engine/options/video_hooks.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <sstream>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

constexpr std::size_t kMaxHookArguments = 254;

std::vector<std::string> SplitHookArguments(const std::string& text) {
    // Any '|' in the text makes '|' the only separator, so spaces inside fields are then kept.
    // Empty fields are dropped, so "mod.so  a" gives ["mod.so", "a"].
    const char separator = text.find('|') != std::string::npos ? '|' : ' ';
    std::vector<std::string> arguments;
    std::istringstream stream(text);
    std::string argument;
    while (arguments.size() < kMaxHookArguments && std::getline(stream, argument, separator)) {
        if (!argument.empty()) arguments.push_back(argument);
    }
    return arguments;
}

// Modules are loaded once per process and never unloaded: a task may still be running one when
// another finishes. The dynamic loader resolves a module's own dependencies through its run path.
void* LoadModule(const std::string& path, std::string& error) {
    static std::mutex lock;
    static std::map<std::string, void*> loaded;
    std::lock_guard guard(lock);
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here. RTLD_LOCAL
    // keeps the module's symbols away from later modules.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        // A failed load is not cached, so the same path is tried again on the next Add.
        error = reason ? reason : "cannot load " + path;
        return nullptr;
    }
    loaded.emplace(path, handle);
    return handle;
}

template <typename T>
T Symbol(void* module, const char* name) {
    return reinterpret_cast<T>(dlsym(module, name));
}

void LogHookError(const char* format, const std::string& argument) {
    TFFLogger::Instance().LogFmt(nullptr, llError, format, argument.c_str());
}

}  // namespace

// One configured hook: the module's entry points, its context and the arguments it was given
// (a module may keep pointers into them).
class THookChain::THook {
public:
    THook(std::vector<std::string> arguments, THookProcess process, THookRelease release)
        : arguments_(std::move(arguments)), process_(process), release_(release) {}
    ~THook() {
        // Release also runs when the module had no Configure; its context is then null.
        if (release_) release_(context_);
    }
    THook(const THook&) = delete;
    THook& operator=(const THook&) = delete;

    bool Configure(THookConfigure configure) {
        std::vector<char*> argv;
        // argv points into arguments_, which lives as long as the hook. argv[0] is the module
        // path, and the list ends with a null pointer that argc does not count.
        for (std::string& argument : arguments_)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Configure signals success by returning 0.
        return configure(&context_, static_cast<int>(arguments_.size()), argv.data()) == 0;
    }

    void SkipRelease() { release_ = nullptr; }

    void Process(THookPicture& picture, int pixelFormat, int width, int height, std::int64_t pts) const {
        process_(context_, &picture, pixelFormat, width, height, pts);
    }

private:
    std::vector<std::string> arguments_;
    THookProcess process_;
    THookRelease release_;
    void* context_ = nullptr;
};

THookChain::THookChain() = default;
THookChain::~THookChain() = default;

void THookChain::Add(const std::string& text) {
    const auto fail = [&text] { throw FFmpegException("Failed to add video hook function: " + text); };
    std::vector<std::string> arguments = SplitHookArguments(text);
    if (arguments.empty()) fail();
    // The path is copied because arguments is moved into the hook further down.
    const std::string path = arguments.front();

    std::string error;
    void* module = LoadModule(path, error);
    if (!module) {
        LogHookError("%s", error);
        fail();
    }
    const auto process = Symbol<THookProcess>(module, "Process");
    const auto configure = Symbol<THookConfigure>(module, "Configure");
    const auto release = Symbol<THookRelease>(module, "Release");
    if (!process) {
        LogHookError("Failed to find Process entrypoint in %s", path);
        fail();
    }
    // Without Configure, a module is accepted only when it receives no arguments beyond its path.
    if (!configure && arguments.size() > 1) {
        LogHookError("Failed to find Configure entrypoint in %s", path);
        fail();
    }
    // From here the unique_ptr owns the hook, so a failure below destroys it and its destructor
    // calls Release unless SkipRelease has run.
    auto hook = std::make_unique<THook>(std::move(arguments), process, release);
    if (configure && !hook->Configure(configure)) {
        // A module whose Configure failed cleans up after itself.
        hook->SkipRelease();
        LogHookError("Failed to Configure %s", path);
        fail();
    }
    hooks_.push_back(std::move(hook));
}

void THookChain::Process(AVFrame* frame, std::int64_t pts) const {
    if (!frame) return;
    THookPicture picture{};
    for (int i = 0; i < 4; ++i) {
        picture.data[i] = frame->data[i];
        picture.linesize[i] = frame->linesize[i];
    }
    // All hooks receive the same THookPicture in turn, so if a hook changes its pointers, the
    // hooks after it see the change.
    for (const auto& hook : hooks_)
        hook->Process(picture, frame->format, frame->width, frame->height, pts);
}

void THookChain::Clear() {
    // Each destroyed hook runs its Release, while the modules themselves stay loaded.
    hooks_.clear();
}

}  // namespace zarvex
