#pragma once

#include "workflow/source_opener.h"

namespace zarvex {

class TCustomVIrozaVOR;

// Opens a source the way a conversion will: as a task of the engine, which is removed again once
// its length is known.
class TEngineSourceOpener : public ISourceOpener {
public:
    explicit TEngineSourceOpener(TCustomVIrozaVOR& engine) : engine_(engine) {}
    TOpenedSource Open(const std::string& sourceFile) override;

private:
    TCustomVIrozaVOR& engine_;
};

}  // namespace zarvex
