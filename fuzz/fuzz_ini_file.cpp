// The settings store on any file content: every read, and a write that must read back.
#include <cstdlib>

#include "core/ini_file.h"
#include "engine/services/ascii_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    static const std::string path = fuzz::ScratchFile("settings.ini");
    // A section, a key and a value to write, a line each, then the file.
    fuzz::TFuzzInput input(data, size);
    const std::string section = input.Line();
    const std::string key = input.Line();
    const std::string value = input.Line();
    fuzz::WriteFile(path, input.Rest());

    TIniFile ini(path);
    (void)ini.ReadError();
    (void)ini.ReadString(section, key, "");
    (void)ini.ReadInteger(section, key, -1);
    (void)ini.ReadBool(section, key, false);
    (void)ini.SectionExists(section);
    (void)ini.ValueExists(section, key);
    for (const std::string& name : ini.ReadSection(section))
        (void)ini.ReadString(section, name, "");
    const TIniSectionValues values = ini.ReadSectionValues(section);
    (void)values.ReadString(key, "");
    (void)values.ReadInteger(key, -1);
    try {
        ini.WriteString(section, key, value);
    } catch (const EIniFileException&) {
        return 0;  // a value the file cannot hold (a line break) is refused
    }
    // Whatever was stored reads back, as INI values do: without the blanks around it.
    if (ini.ReadString(section, key, "\x01none") != TrimBlanks(value)) std::abort();
    return 0;
}
