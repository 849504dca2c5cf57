// A profile file's section and the user's stored choices for it, through the profile reader and
// the job builder, for a source of any size with any crop, trim and zoom.
#include <climits>
#include <cstdint>
#include <exception>
#include <vector>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "fuzz_support.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/profile_choices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    static const std::string profilePath = fuzz::ScratchFile("profiles.ini");
    static const std::string settingsPath = fuzz::ScratchFile("settings.ini");
    static const std::vector<int> codes = CatalogueProfileCodes();

    fuzz::TFuzzInput input(data, size);
    const int code = codes[input.Number<std::size_t>(0, codes.size() - 1)];
    TSourceMedia source;
    source.FileName = "source.mp4";
    source.Container = "mov,mp4,m4a,3gp,3g2,mj2";
    source.VideoStreams = input.Number(0, 2);
    source.Width = input.Number(-1, INT_MAX);
    source.Height = input.Number(-1, INT_MAX);
    source.VideoBitRate = input.Number(INT_MIN, INT_MAX);
    TlvFilesRecord row;
    row.SourceFile = source.FileName;
    row.CropTop = input.Number(0, 20000);
    row.CropLeft = input.Number(0, 20000);
    row.CropBottom = input.Number(0, 20000);
    row.CropRight = input.Number(0, 20000);
    row.TrimStart = input.Number(INT64_MIN, INT64_MAX);
    row.TrimEnd = input.Number(INT64_MIN, INT64_MAX);
    // The section's keys, then the stored choices after a line "--".
    const std::string text = input.Rest();
    const std::size_t split = text.find("\n--\n");
    const std::string section = "[" + ProfileSection(code) + "]\n";
    fuzz::WriteFile(profilePath, section + text.substr(0, split));
    fuzz::WriteFile(settingsPath,
                    split == std::string::npos ? std::string() : section + text.substr(split + 4));

    const TProfileFile profiles(profilePath);
    (void)profiles.HasSection(code);
    const TProfileSection profile = profiles.Read(code);
    for (int list = 0; list < ProfileListCount; ++list) {
        (void)profile.Entries(static_cast<TProfileList>(list));
        (void)profile.PreselectedEntry(static_cast<TProfileList>(list));
    }
    const TIniFile settings(settingsPath);
    const TProfileChoices choices = ReadProfileChoices(settings, profiles, code);
    row.ZoomMode = choices.Zoom.value_or("lbox");
    TScriptedMessageBox messages;
    try {
        (void)BuildJob(row, choices, source, "/nonexistent/source_(new).mp4", messages);
    } catch (const std::exception&) {
        // A stored volume that is not a number ends the run with its text, as the design has it.
    }
    return 0;
}
