#pragma once

#include "workflow/source_opener.h"

namespace zarvex {

// Opens a source with the media probe and reads the file's duration (0 when unknown). Needs the
// engine's libraries loaded.
class TProbeSourceOpener : public ISourceOpener {
public:
    TOpenedSource Open(const std::string& sourceFile) override;
};

}  // namespace zarvex
