// The command line's argument parser, and its overrides put against a shipped profile.
#include <map>
#include <string>
#include <vector>

#include "cli/choice_overrides.h"
#include "cli/cli_options.h"
#include "fuzz_support.h"
#include "profiles/catalogue.h"
#include "profiles/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zarvex;
    static const TProfileFile profiles(ZARVEX_PROFILE_FILE);
    static const std::vector<int> codes = CatalogueProfileCodes();

    fuzz::TFuzzInput input(data, size);
    const int code = codes[input.Number<std::size_t>(0, codes.size() - 1)];
    // Arguments are separated by NUL bytes, as they reach main.
    const std::string text = input.Rest();
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const cli::TParsedCommandLine parsed = cli::ParseCommandLine(args);
    if (!parsed.Error.empty()) return 0;
    TProfileChoices choices;
    std::string error;
    static std::map<int, TProfileSection> sections;  // the file is read once per profile
    if (!sections.count(code)) sections[code] = profiles.Read(code);
    (void)cli::ApplyOverrides(parsed.Options.Overrides, sections[code], choices, error);
    return 0;
}
