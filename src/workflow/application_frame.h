#pragma once

class QWidget;

namespace zarvex {

class TGlobalObject;

// What the application adds to the main window: the look of the colour themes and the about
// box. Without one (tests) a theme only changes the file list's colours and "&About" shows
// nothing.
class IApplicationFrame {
public:
    virtual ~IApplicationFrame() = default;
    virtual void ApplyTheme(int theme) = 0;
    virtual void ShowAbout(const TGlobalObject& identity, QWidget* parent) = 0;
};

}  // namespace zarvex
