#pragma once

#include "core/desktop.h"

namespace zarvex {

// Web pages and folders opened through Qt's desktop services.
class TQtDesktop : public IDesktop {
public:
    void OpenUrl(const std::string& url) override;
    void OpenFolder(const std::string& folder) override;
};

}  // namespace zarvex
