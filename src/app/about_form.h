#pragma once

#include <QDialog>

#include "core/desktop.h"
#include "core/global_object.h"

class QLabel;

namespace zarvex {

// The about box: product name and version, the web site as a link, and "&Ok".
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const TGlobalObject& identity, IDesktop& desktop, QWidget* parent);

    // Refreshes the texts from the identity before each showing.
    void Reload();

private:
    const TGlobalObject& identity_;
    QLabel* lblProduct_;
    QLabel* lblWebSite_;
};

}  // namespace zarvex
