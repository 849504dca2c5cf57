#pragma once

#include "core/message_box.h"

class QWidget;

namespace zarvex {

// Modal QMessageBox over the given parent (the active window when none).
class TQtMessageBox : public IMessageBox {
public:
    explicit TQtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    TMsgResult Show(const std::string& title, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;

private:
    QWidget* parent_;
};

}  // namespace zarvex
