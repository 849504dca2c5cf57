#include "workflow/guide_form.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zarvex {

TfrmGuide::TfrmGuide(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("User Guide"));
    resize(840, 640);  // the guide's widest picture, the main window, fits without scrolling
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool TfrmGuide::ShowGuide(const std::string& file) {
    const QFileInfo guide(QString::fromStdString(file));
    if (!guide.isFile() || !guide.isReadable()) return false;
    // The source's folder resolves the pictures the guide names.
    browser_->setSource(QUrl::fromLocalFile(guide.absoluteFilePath()), QTextDocument::MarkdownResource);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace zarvex
