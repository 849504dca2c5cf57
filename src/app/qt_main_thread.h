#pragma once

#include "engine/services/main_thread.h"

namespace zarvex {

// Hands work to the Qt event loop's thread and waits for it; direct on that thread itself.
class TQtMainThreadHandOver : public IMainThreadHandOver {
public:
    void Run(const std::function<void()>& fn) override;
    void ProcessPendingMessages() override;
};

}  // namespace zarvex
