#pragma once

#include "core/shut_down.h"

namespace zarvex {

// Asks systemd to power off ("systemctl poweroff"), which logind allows the seat's user.
class TSystemShutDown : public IShutDown {
public:
    void PowerOff() override;
};

}  // namespace zarvex
