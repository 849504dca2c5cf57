/*
 * Builds a flat, auto-raised tool button with the parent's style icon and the Latin-1 hint as its
 * tooltip. The parent must not be null.
 */
#include "workflow/preview_button.h"

#include <QToolButton>

namespace zarvex {

QToolButton* PreviewButton(QStyle::StandardPixmap icon, const char* hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAutoRaise(true);
    return button;
}

}  // namespace zarvex
