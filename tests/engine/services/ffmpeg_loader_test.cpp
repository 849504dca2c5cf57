/*
 * Tests TFFmpegLoader on tables of fake library items. Each fake has an index, a file name, an
 * expected major version of 3, a runtime major function, and start and stop functions that write
 * to journal, so the order of starts and stops is visible. Loading a set is all or nothing,
 * libraries already loaded are not started again, and Unload drops a set. The last test loads the
 * real engine and player libraries.
 */
#include "engine/services/ffmpeg_loader.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

// What the fake libraries' start and stop functions saw, in order.
std::string journal;

int MajorThree() {
    return 3;
}
int MajorFour() {
    return 4;
}
std::string StartFine() {
    journal += "start ";
    return {};
}
std::string StartRefused() {
    return "no audio device";
}
void Stop() {
    journal += "stop ";
}

// Every fake expects major version 3 and starts successfully unless another start function is
// given.
TLibraryItem Fake(TLibraryIndex index, const char* fileName, int (*runtimeMajor)(),
                  std::string (*start)() = &StartFine) {
    return {index, fileName, 3, runtimeMajor, start, &Stop};
}

TEST(FFmpegLoaderTest, FailingLibraryUnloadsTheWholeSet) {
    const struct {
        const char* Case;
        TLibraryItem Failing;
        const char* Error;
    } cases[] = {
        {"version", Fake(liSWScale, "libfake.so.3", &MajorFour),
         "Load library libfake.so.3 error: version 4 found, 3 expected"},
        {"start", Fake(liSWScale, "libfake.so.3", &MajorThree, &StartRefused),
         "Load library libfake.so.3 error: no audio device"},
    };
    for (const auto& c : cases) {
        journal.clear();
        TFFmpegLoader loader({Fake(liAVCodec, "libone.so.3", &MajorThree),
                              Fake(liAVFormat, "libtwo.so.3", &MajorThree), c.Failing,
                              Fake(liSDL, "libafter.so.3", &MajorThree)});
        // Built from indices; the failing fake takes the liSWScale slot.
        const TLibrarySet set = LibrarySet({liAVCodec, liAVFormat, liSWScale, liSDL});

        EXPECT_FALSE(loader.Load(set)) << c.Case;
        EXPECT_EQ(loader.LastError(), c.Error) << c.Case;
        for (const TLibraryIndex index : {liAVCodec, liAVFormat, liSWScale, liSDL}) {
            EXPECT_FALSE(loader.IsLoaded(LibrarySet({index}))) << c.Case << ", library " << index;
        }
        // The two loaded before the failure were stopped again; the one after was never started.
        EXPECT_EQ(journal, "start start stop stop ") << c.Case;
    }
}

TEST(FFmpegLoaderTest, LoadedLibrariesAreNotStartedTwice) {
    journal.clear();
    TFFmpegLoader loader(
        {Fake(liAVCodec, "libone.so.3", &MajorThree), Fake(liSDL, "libtwo.so.3", &MajorThree)});
    EXPECT_TRUE(loader.Load(LibrarySet({liAVCodec})));
    // liAVCodec is already loaded, so only liSDL starts: one "start " per library in the journal.
    EXPECT_TRUE(loader.Load(LibrarySet({liAVCodec, liSDL})));
    EXPECT_TRUE(loader.IsLoaded(LibrarySet({liAVCodec, liSDL})));
    EXPECT_EQ(journal, "start start ");

    // Unloading SDL leaves codec loaded, so only the pair check fails.
    loader.Unload(LibrarySet({liSDL}));
    EXPECT_TRUE(loader.IsLoaded(LibrarySet({liAVCodec})));
    EXPECT_FALSE(loader.IsLoaded(LibrarySet({liAVCodec, liSDL})));
}

TEST(FFmpegLoaderTest, LibraryMissingFromTheTableFailsTheSet) {
    TFFmpegLoader loader({Fake(liAVCodec, "libone.so.3", &MajorThree)});
    // liAVUtil has no table entry, so the whole set fails, and liAVCodec is not left loaded on its
    // own.
    EXPECT_FALSE(loader.Load(LibrarySet({liAVCodec, liAVUtil})));
    EXPECT_FALSE(loader.IsLoaded(LibrarySet({liAVCodec})));
    EXPECT_FALSE(loader.LastError().empty());
}

TEST(FFmpegLoaderTest, RealEngineAndPlayerLibrariesLoad) {
    TFFmpegLoader loader;
    loader.SetInstallLogCallback(false);  // keeps the process-wide logger out of this test
    ASSERT_TRUE(loader.Load(EngineLibraries())) << loader.LastError();
    // The engine set does not include SDL.
    EXPECT_FALSE(loader.IsLoaded(LibrarySet({liSDL})));
    ASSERT_TRUE(loader.Load(PlayerLibraries())) << loader.LastError();
    EXPECT_TRUE(loader.IsLoaded(PlayerLibraries()));
    loader.Unload(PlayerLibraries());
    // Unloading the player set also drops liAVCodec, so the player set covers it.
    EXPECT_FALSE(loader.IsLoaded(LibrarySet({liAVCodec})));
}

}  // namespace
}  // namespace zarvex
