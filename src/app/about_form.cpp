/*
 * Builds the about dialog once and fills its texts in Reload, which the constructor calls and
 * callers call again before each showing; the identity and the desktop are held by reference, so
 * both must outlive the dialog.
 */
#include "app/about_form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvex {

TfrmAbout::TfrmAbout(const TGlobalObject& identity, IDesktop& desktop, QWidget* parent)
    : QDialog(parent), identity_(identity) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(360, 190);

    lblProduct_ = new QLabel(this);
    lblProduct_->setAlignment(Qt::AlignCenter);
    QFont bold = lblProduct_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblProduct_->setFont(bold);

    lblWebSite_ = new QLabel(this);
    lblWebSite_->setAlignment(Qt::AlignCenter);
    lblWebSite_->setTextFormat(Qt::RichText);
    lblWebSite_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With its default settings the label does not open the link itself but emits linkActivated,
    // and the URL text is handed to the desktop.
    connect(lblWebSite_, &QLabel::linkActivated, this,
            [&desktop](const QString& url) { desktop.OpenUrl(url.toStdString()); });

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(lblProduct_);
    layout->addSpacing(8);
    layout->addWidget(lblWebSite_);
    layout->addStretch();
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    Reload();
}

void TfrmAbout::Reload() {
    lblProduct_->setText(QString::fromStdString(identity_.ProductName() + identity_.VersionText()));
    // Escaping keeps a URL containing < or & from breaking the markup, and arg fills both %1
    // markers with the same text.
    const QString url = QString::fromStdString(identity_.WebSiteUrl()).toHtmlEscaped();
    lblWebSite_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url));
}

}  // namespace zarvex
