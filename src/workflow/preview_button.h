#pragma once

#include <QStyle>

class QToolButton;
class QWidget;

namespace zarvex {

// The previews' flat play, pause, stop and snapshot buttons, with their hints ("play", ...).
QToolButton* PreviewButton(QStyle::StandardPixmap icon, const char* hint, QWidget* parent);

}  // namespace zarvex
