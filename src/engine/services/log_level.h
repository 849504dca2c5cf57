#pragma once

#include <string_view>

namespace zarvex {

enum TLogLevel : int { llQuiet, llPanic, llFatal, llError, llWarning, llInfo, llVerbose, llDebug };

// Library level = (index - 1) * 8: llQuiet -8, llPanic 0, ... llDebug 48.
int LibraryLevelOf(TLogLevel level);

// Index = level / 8 (toward zero) + 1, limited to llQuiet..llDebug.
TLogLevel LogLevelOfLibrary(int libraryLevel);

// "quiet".."debug" (any case) give -8..48; any other text must be a decimal integer,
// else FFmpegException "'<text>' is not a valid integer value".
int LibraryLevelFromText(std::string_view text);

}  // namespace zarvex
