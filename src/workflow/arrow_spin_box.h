#pragma once

#include <QLineEdit>
#include <QSpinBox>

namespace zarvex {

// A spin box changed only by its arrows (and the arrow keys): nothing can be typed into it. Its
// line edit is read-only; QAbstractSpinBox::setReadOnly would stop the arrows too.
class TArrowSpinBox : public QSpinBox {
public:
    explicit TArrowSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

}  // namespace zarvex
