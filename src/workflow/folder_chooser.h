#pragma once

#include <string>

namespace zarvex {

// Asks the user for an output folder. The GUI shows the folder chooser window; tests answer
// from a script.
class IFolderChooser {
public:
    virtual ~IFolderChooser() = default;
    // The chosen folder; empty when the user cancelled. start: the folder shown first.
    virtual std::string ChooseFolder(const std::string& start) = 0;
};

}  // namespace zarvex
