#pragma once

namespace zarvex {

// Common base of the engine, probe, player and logger components; no behaviour of its own.
class TFFBaseComponent {
public:
    virtual ~TFFBaseComponent() = default;
};

}  // namespace zarvex
