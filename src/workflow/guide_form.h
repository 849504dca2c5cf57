#pragma once

#include <QDialog>
#include <string>

class QTextBrowser;

namespace zarvex {

// The user guide that ships with the program (Markdown, its pictures beside it), for Help > Help
// when no help address is set. Not modal, so the guide can stay open beside the main window;
// links to web pages open in the desktop's browser.
class TfrmGuide : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuide(QWidget* parent);

    // Shows the guide in the file; false (and nothing shown) when the file cannot be read.
    bool ShowGuide(const std::string& file);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace zarvex
