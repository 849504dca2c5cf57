#pragma once

#include <bitset>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zarvex {

// The libraries the program uses, by index. They are linked at build time; loading a set checks
// that the libraries found at run time have the major versions the program was built against, and
// runs an item's start function when it has one.
enum TLibraryIndex : int {
    liAVCodec,
    liAVDevice,
    liAVFilter,
    liAVFormat,
    liAVUtil,
    liSWScale,
    liSWResample,
    liSDL
};
inline constexpr int LibraryCount = 8;

using TLibrarySet = std::bitset<LibraryCount>;

TLibrarySet LibrarySet(std::initializer_list<TLibraryIndex> indexes);
// The conversion engine and the probe: every FFmpeg library but avdevice.
TLibrarySet EngineLibraries();
// The player: the engine's libraries and SDL.
TLibrarySet PlayerLibraries();

struct TLibraryItem {
    TLibraryIndex Index;
    std::string FileName;   // as the system names it, e.g. "libavcodec.so.59"
    int BuiltMajor;         // major version compiled against
    int (*RuntimeMajor)();  // major version found at run time
    // Optional start and stop; Start returns an empty text or the system's reason.
    std::string (*Start)();
    void (*Stop)();
};

// The real libraries.
const std::vector<TLibraryItem>& DefaultLibraryTable();

class TFFmpegLoader {
public:
    explicit TFFmpegLoader(std::vector<TLibraryItem> table = DefaultLibraryTable());

    // The process-wide loader.
    static TFFmpegLoader& Instance();

    // Kept for the callers that name a library folder; linked libraries do not use it.
    void SetLibraryFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& LibraryFolder() const { return folder_; }

    // On the first failure unloads the whole set; LastError says why:
    // "Load library %s error: %s".
    bool Load(TLibrarySet set);
    bool IsLoaded(TLibrarySet set) const;
    void Unload(TLibrarySet set);
    const std::string& LastError() const { return lastError_; }

    // Whether loading avutil installs the logger's library callback (default true).
    void SetInstallLogCallback(bool on) { installLogCallback_ = on; }

private:
    bool LoadOne(const TLibraryItem& item);
    void UnloadOne(const TLibraryItem& item);
    const TLibraryItem* Find(int index) const;

    std::vector<TLibraryItem> table_;
    TLibrarySet loaded_;
    std::string folder_;
    std::string lastError_;
    bool installLogCallback_ = true;
    // Recursive: a failed Load unloads its set through Unload.
    mutable std::recursive_mutex lock_;
};

}  // namespace zarvex
