/*
 * Maps the program's icon and button choices onto a modal QMessageBox, and the button clicked in
 * it back onto a TMsgResult.
 */
#include "app/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace zarvex {

namespace {

QMessageBox::Icon QtIcon(TMsgIcon icon) {
    switch (icon) {
        case TMsgIcon::Information:
            return QMessageBox::Information;
        case TMsgIcon::Warning:
            return QMessageBox::Warning;
        case TMsgIcon::Error:
            return QMessageBox::Critical;
        case TMsgIcon::Question:
            return QMessageBox::Question;
        case TMsgIcon::None:
            break;
    }
    // TMsgIcon::None, and any value outside the listed ones, gives a box without an icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(TMsgButtons buttons) {
    switch (buttons) {
        case TMsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case TMsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case TMsgButtons::Ok:
            break;
    }
    // Ok and any unlisted value give a single Ok button.
    return QMessageBox::Ok;
}

}  // namespace

TMsgResult TQtMessageBox::Show(const std::string& title, const std::string& text, TMsgIcon icon,
                               TMsgButtons buttons) {
    // With no parent given and no active window, the box has no parent.
    QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
    QMessageBox box(QtIcon(icon), QString::fromStdString(title), QString::fromStdString(text),
                    QtButtons(buttons), parent);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TMsgResult::Yes;
        case QMessageBox::No:
            return TMsgResult::No;
        case QMessageBox::Cancel:
            return TMsgResult::Cancel;
        default:
            // Any other result, Ok included, reads as No for a Yes/No box and as Ok otherwise.
            return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
    }
}

}  // namespace zarvex
