#pragma once

// For the trim and crop windows' tests: waiting on the main thread while the player's events come
// in, clips of a chosen size, and a file list holding one of them.

#include <functional>
#include <string>

#include "app/qt_main_thread.h"
#include "engine/services/main_thread.h"
#include "qt_pump.h"
#include "test_media.h"
#include "workflow/file_list.h"

namespace zarvex::test {

// The player's events reach the windows on the Qt main thread, as in the program, while this
// lives.
class TQtHandOverScope {
public:
    TQtHandOverScope() { SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>()); }
    ~TQtHandOverScope() { SetMainThreadHandOver(nullptr); }
    TQtHandOverScope(const TQtHandOverScope&) = delete;
    TQtHandOverScope& operator=(const TQtHandOverScope&) = delete;
};

// The colour bars and tone at a size, for a number of seconds.
inline std::string MakeBars(const std::string& path, int width, int height, double seconds) {
    testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();
    media.Video->Width = width;
    media.Video->Height = height;
    media.Seconds = seconds;
    return testmedia::MakeMedia(media, path);
}

inline TFileList ListOf(const std::string& source) {
    TFileList list;
    TlvFilesRecord record;
    record.SourceFile = source;
    record.ZoomMode = "pan";
    list.Append(record);
    return list;
}

}  // namespace zarvex::test
