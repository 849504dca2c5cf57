#pragma once

#include <QPointer>

#include "workflow/application_frame.h"

namespace zarvex {

class IDesktop;
class TfrmAbout;

// The application's themes and its about box, created on first use and kept.
class TQtApplicationFrame : public IApplicationFrame {
public:
    explicit TQtApplicationFrame(IDesktop& desktop) : desktop_(desktop) {}
    void ApplyTheme(int theme) override;
    void ShowAbout(const TGlobalObject& identity, QWidget* parent) override;

private:
    IDesktop& desktop_;
    QPointer<TfrmAbout> about_;  // owned by the window it was first shown over
};

}  // namespace zarvex
