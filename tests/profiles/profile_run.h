#pragma once

#include <optional>
#include <string>

#include "core/files_record.h"
#include "core/ini_file.h"
#include "core/message_box.h"
#include "engine/component/viroza_vor.h"
#include "profiles/profile_file.h"
#include "test_media.h"

namespace zarvex::test {

// A fresh installation converting rows the way Start does: the job builder with the shipped profile
// file, the engine on the caller's thread, the output folder in a temporary folder of its own.
class TProfileRun {
public:
    TProfileRun();

    // The row converted with the profile: the output file, or none with Error set to the job
    // builder's or the engine's words.
    std::optional<std::string> Convert(TlvFilesRecord row, int code);

private:
    testmedia::TTempFolder folder_;  // first: the settings file lives in it

public:
    std::string Error;
    std::string Warning;  // the engine's remark on a finished output
    TIniFile Settings;
    TScriptedMessageBox Messages;

private:
    const TProfileFile profiles_;
    TVIrozaVOR engine_;
    std::optional<TTerminateInfo> terminated_;
};

}  // namespace zarvex::test
