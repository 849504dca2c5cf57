/*
 * Checks at run time that the linked FFmpeg libraries and SDL report the major versions the
 * program was built against, and keeps a bitset of the library indexes that count as loaded. Load
 * walks the requested set in index order through LoadOne, which compares each table item's
 * RuntimeMajor with its BuiltMajor, runs the optional Start, marks the bit and, for avutil, routes
 * library logging to the logger. Unload walks the set backwards through UnloadOne. Every public
 * call takes the recursive lock, so a failing Load can call Unload while still holding it.
 */
#include "engine/services/ffmpeg_loader.h"

#include <SDL.h>

#include "engine/services/ff_logger.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// libavdevice is not linked; its headers give the file name when they are installed.
#if __has_include(<libavdevice/version.h>)
extern "C" {
#include <libavdevice/version.h>
}
#define ZARVEX_AVDEVICE_MAJOR LIBAVDEVICE_VERSION_MAJOR
#else
// Without the headers the built major is -1, which gives the unversioned name "libavdevice.so" and
// a version check that compares -1 with -1.
#define ZARVEX_AVDEVICE_MAJOR (-1)
#endif

namespace zarvex {

namespace {

// Versioned shared-object name, e.g. ("avcodec", 59) gives "libavcodec.so.59"; a negative major
// leaves the suffix off.
std::string SharedObjectName(const char* base, int major) {
    std::string name = std::string("lib") + base + ".so";
    if (major >= 0) name += "." + std::to_string(major);
    return name;
}

// The SDL the process actually runs with, as opposed to SDL_MAJOR_VERSION from the headers.
int SdlRuntimeMajor() {
    SDL_version version{};
    SDL_GetVersion(&version);
    return version.major;
}

// Text after the last '/', e.g. "/usr/lib/libswscale.so.6" gives "libswscale.so.6"; a name without
// '/' is returned whole.
std::string FileNameWithoutFolder(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

TLibrarySet LibrarySet(std::initializer_list<TLibraryIndex> indexes) {
    TLibrarySet set;
    for (const TLibraryIndex index : indexes)
        set.set(index);
    return set;
}

TLibrarySet EngineLibraries() {
    return LibrarySet({liAVCodec, liAVFilter, liAVFormat, liAVUtil, liSWScale, liSWResample});
}

TLibrarySet PlayerLibraries() {
    return EngineLibraries() | LibrarySet({liSDL});
}

const std::vector<TLibraryItem>& DefaultLibraryTable() {
    // SDL's audio is not started here: the player starts it for each file with sound, so that a
    // machine without a sound device still previews pictures.
    static const std::vector<TLibraryItem> table = {
        {liAVCodec, SharedObjectName("avcodec", LIBAVCODEC_VERSION_MAJOR), LIBAVCODEC_VERSION_MAJOR,
         [] { return static_cast<int>(AV_VERSION_MAJOR(avcodec_version())); }, nullptr, nullptr},
        // Not used by the program: reports the built version so that a set naming it still loads.
        {liAVDevice, SharedObjectName("avdevice", ZARVEX_AVDEVICE_MAJOR), ZARVEX_AVDEVICE_MAJOR,
         [] { return ZARVEX_AVDEVICE_MAJOR; }, nullptr, nullptr},
        {liAVFilter, SharedObjectName("avfilter", LIBAVFILTER_VERSION_MAJOR), LIBAVFILTER_VERSION_MAJOR,
         [] { return static_cast<int>(AV_VERSION_MAJOR(avfilter_version())); }, nullptr, nullptr},
        {liAVFormat, SharedObjectName("avformat", LIBAVFORMAT_VERSION_MAJOR), LIBAVFORMAT_VERSION_MAJOR,
         [] { return static_cast<int>(AV_VERSION_MAJOR(avformat_version())); }, nullptr, nullptr},
        {liAVUtil, SharedObjectName("avutil", LIBAVUTIL_VERSION_MAJOR), LIBAVUTIL_VERSION_MAJOR,
         [] { return static_cast<int>(AV_VERSION_MAJOR(avutil_version())); }, nullptr, nullptr},
        {liSWScale, SharedObjectName("swscale", LIBSWSCALE_VERSION_MAJOR), LIBSWSCALE_VERSION_MAJOR,
         [] { return static_cast<int>(AV_VERSION_MAJOR(swscale_version())); }, nullptr, nullptr},
        {liSWResample, SharedObjectName("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
         LIBSWRESAMPLE_VERSION_MAJOR, [] { return static_cast<int>(AV_VERSION_MAJOR(swresample_version())); },
         nullptr, nullptr},
        {liSDL, "libSDL" + std::to_string(SDL_MAJOR_VERSION) + "-2.0.so.0", SDL_MAJOR_VERSION,
         &SdlRuntimeMajor, nullptr, nullptr},
    };
    return table;
}

TFFmpegLoader::TFFmpegLoader(std::vector<TLibraryItem> table) : table_(std::move(table)) {}

TFFmpegLoader& TFFmpegLoader::Instance() {
    static TFFmpegLoader loader;
    return loader;
}

bool TFFmpegLoader::Load(TLibrarySet set) {
    std::lock_guard guard(lock_);
    // Index order; a set bit with no table entry fails like a failed library. Any failure unloads
    // the whole requested set, including members loaded before this call, and returns false with
    // LastError already set.
    for (int index = 0; index < LibraryCount; ++index) {
        if (!set.test(index)) continue;
        const TLibraryItem* item = Find(index);
        if (!item) {
            lastError_ = "Load library #" + std::to_string(index) + " error: not in the library table";
        }
        if (!item || !LoadOne(*item)) {
            Unload(set);
            return false;
        }
    }
    return true;
}

bool TFFmpegLoader::IsLoaded(TLibrarySet set) const {
    std::lock_guard guard(lock_);
    // True only when every bit of the set is loaded; an empty set gives true.
    return (loaded_ & set) == set;
}

void TFFmpegLoader::Unload(TLibrarySet set) {
    std::lock_guard guard(lock_);
    // Reverse order: what was started last stops first.
    for (int index = LibraryCount - 1; index >= 0; --index) {
        if (!set.test(index)) continue;
        if (const TLibraryItem* item = Find(index)) UnloadOne(*item);
    }
}

bool TFFmpegLoader::LoadOne(const TLibraryItem& item) {
    // An already-loaded library is neither checked nor started again.
    if (loaded_.test(item.Index)) return true;
    const std::string fileName = FileNameWithoutFolder(item.FileName);
    // No RuntimeMajor means the built major is taken as found, so the check passes. Example
    // message: "Load library libavcodec.so.59 error: version 60 found, 59 expected".
    const int runtimeMajor = item.RuntimeMajor ? item.RuntimeMajor() : item.BuiltMajor;
    if (runtimeMajor != item.BuiltMajor) {
        lastError_ = "Load library " + fileName + " error: version " + std::to_string(runtimeMajor) +
                     " found, " + std::to_string(item.BuiltMajor) + " expected";
        return false;
    }
    if (item.Start) {
        if (const std::string reason = item.Start(); !reason.empty()) {
            lastError_ = "Load library " + fileName + " error: " + reason;
            return false;
        }
    }
    // The bit is set before the callback is installed; only avutil's item installs it, and only
    // while SetInstallLogCallback has left it on.
    loaded_.set(item.Index);
    if (item.Index == liAVUtil && installLogCallback_) TFFLogger::Instance().InstallLibraryCallback();
    return true;
}

void TFFmpegLoader::UnloadOne(const TLibraryItem& item) {
    // Stop runs only for a loaded library, and clearing the bit lets a later Load start it again.
    if (!loaded_.test(item.Index)) return;
    if (item.Stop) item.Stop();
    loaded_.reset(item.Index);
}

// Linear search; the first item with the index wins, nullptr when there is none.
const TLibraryItem* TFFmpegLoader::Find(int index) const {
    for (const TLibraryItem& item : table_) {
        if (item.Index == index) return &item;
    }
    return nullptr;
}

}  // namespace zarvex
