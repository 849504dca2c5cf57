#include "app/application_frame.h"

#include "app/about_form.h"
#include "app/themes.h"

namespace zarvex {

void TQtApplicationFrame::ApplyTheme(int theme) {
    zarvex::ApplyTheme(theme);
}

void TQtApplicationFrame::ShowAbout(const TGlobalObject& identity, QWidget* parent) {
    // The QPointer turns null when the owning window deletes the dialog, so a new one is made
    // then.
    if (!about_) about_ = new TfrmAbout(identity, desktop_, parent);
    about_->Reload();
    about_->exec();
}

}  // namespace zarvex
