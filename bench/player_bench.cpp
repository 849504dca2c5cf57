// Plays one file's sound with the player (no display) and prints the process's CPU seconds per
// second of sound, from Open to the end of the file.
//
//   zarvex_player_bench FILE
//
// Run it with SDL_AUDIODRIVER=dummy to measure without a sound card (the dummy driver takes sound
// at the real rate).
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "player/ro_vivera.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    zarvex::TROVivera player;
    player.SetDisableDisplay(true);
    player.SetTriggerEventInMainThread(false);
    std::mutex lock;
    std::condition_variable ended;
    bool atEnd = false;
    std::int64_t duration = 0;
    player.SetOnFileOpen(
        [&](zarvex::TCustomPlayer&, std::int64_t length, int, int, int&, int&) { duration = length; });
    player.SetOnState([&](zarvex::TCustomPlayer&, zarvex::TPlayState state) {
        if (state != zarvex::psEnd) return;
        std::lock_guard guard(lock);
        atEnd = true;
        ended.notify_all();
    });
    if (!player.LoadLibraries()) {
        std::fprintf(stderr, "failed: %s\n", player.LastError().c_str());
        return 1;
    }
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    if (!player.Open(argv[1], nullptr, false)) {
        std::fprintf(stderr, "failed: %s\n", player.LastError().c_str());
        return 1;
    }
    {
        std::unique_lock guard(lock);
        ended.wait(guard, [&] { return atEnd; });
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    player.Stop(true);
    const double sound = duration / 1e6;
    std::printf("%.4f %.2f %.2f\n", cpu / sound, sound, wall);
    return 0;
}
