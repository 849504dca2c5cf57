/*
 * Opens and closes a catalogue list beside a read-only profile box and reports the profile picked
 * in it. The constructor wires the arrow button, the list's row clicks, picks and dismissals, and
 * the program losing the focus. It also installs an application-wide event filter that turns left
 * clicks on the box into opening or closing, and closes the list on any press outside the picker.
 * OpenOrClose highlights the current profile, shows the list and sizes it through Place, which
 * hangs the list below the box or stands it on top of it, as the style says. SetSettingsFile must
 * come before BuildCatalogue, StoreGroupStates and opening with StoresPick, because all of them
 * read the settings file.
 */
#include "profiles/profile_picker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "core/guarded.h"
#include "core/ini_file.h"
#include "profiles/catalogue_list.h"
#include "profiles/list_height.h"

namespace zarvex {

TProfilePicker::TProfilePicker(QLineEdit* box, QToolButton* arrow, TCatalogueList* list, QObject* parent,
                               TPickerStyle style)
    : QObject(parent), box_(box), arrow_(arrow), list_(list), style_(style) {
    list_->hide();
    // The list writes picks to the settings only when the style says so; otherwise the pick
    // reaches this picker only through ProfilePicked.
    list_->SetStoresPicks(style_.StoresPick);
    PaintCatalogueBackground(box_);
    // The box only shows the current profile: no caret, no text selection.
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setCursor(Qt::ArrowCursor);

    connect(arrow_, &QToolButton::clicked, this, Guarded([this](bool) { ArrowClicked(); }));
    // A row click can change the catalogue's row count, so the list is placed again with the
    // height for the current count.
    connect(list_, &TCatalogueList::RowClicked, this, Guarded([this] { Place(ListHeight(false)); }));
    connect(list_, &TCatalogueList::ProfilePicked, this,
            Guarded([this](int code, const QString& caption) { Pick(code, caption); }));
    connect(list_, &TCatalogueList::Dismissed, this, [this] { Close(); });
    // Any change away from the active state closes the list, so it never stays open over another
    // program.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) Close();
    });
    // Filtering at the application sees presses on every widget, including the box and widgets
    // outside the picker; the destructor removes the filter again.
    qApp->installEventFilter(this);
}

TProfilePicker::~TProfilePicker() {
    qApp->removeEventFilter(this);
}

void TProfilePicker::SetSettingsFile(std::string path) {
    settingsFile_ = path;
    list_->SetSettingsFile(std::move(path));
}

void TProfilePicker::BuildCatalogue() {
    list_->hide();
    // Build returns the stored profile name, which the box shows; the height uses the
    // after-building rule while the list stays hidden.
    const std::string name = list_->Catalogue().Build(TIniFile(settingsFile_));
    box_->setText(QString::fromStdString(name));
    Place(ListHeight(true));
}

int TProfilePicker::ListHeight(bool built) const {
    const int rows = list_->Catalogue().RowCount();
    // A drop-down list uses one height rule; a list that drops up uses one height after building
    // and another after a click.
    if (style_.DropsDown) return DropDownListHeight(rows);
    return built ? BuildListHeight(rows) : ClickListHeight(rows);
}

void TProfilePicker::StoreGroupStates() {
    TIniFile settings(settingsFile_);
    list_->Catalogue().StoreGroupStates(settings);
}

bool TProfilePicker::IsOpen() const {
    return list_->isVisible();
}

void TProfilePicker::Close() {
    list_->hide();
}

void TProfilePicker::BoxClicked() {
    OpenOrClose(TOpener::Box);
}

void TProfilePicker::BoxDoubleClicked() {
    OpenOrClose(TOpener::DoubleClick);
}

void TProfilePicker::ArrowClicked() {
    OpenOrClose(TOpener::Arrow);
}

void TProfilePicker::OpenOrClose(TOpener opener) {
    if (IsOpen()) {
        Close();
        return;
    }
    // Without StoresPick the settings hold no pick, so the box's own text names the current
    // profile.
    const std::string name =
        style_.StoresPick ? StoredProfileName(TIniFile(settingsFile_)) : box_->text().toStdString();
    // A negative row means the name is not in the catalogue; the list still opens, but nothing is
    // scrolled to or pointed at.
    const int row = list_->Catalogue().SelectCaption(name);
    if (opener != TOpener::Box) box_->setText(QString::fromStdString(name));
    list_->show();
    list_->raise();
    list_->setFocus();
    // Placed after it is shown, with the click height for the current row count.
    Place(ListHeight(false));
    if (row < 0) return;
    list_->ScrollToRow(row);
    // Only a click on the box itself moves the pointer, onto the centre of the highlighted row,
    // and only when the style allows it.
    if (opener == TOpener::Box && style_.MovesPointer)
        QCursor::setPos(list_->viewport()->mapToGlobal(list_->RowRect(row).center()));
}

void TProfilePicker::Place(int height) {
    QWidget* host = list_->parentWidget();
    // Coordinates are mapped into the list's parent; without a parent the box's own position is
    // used as it stands.
    const QPoint boxTop = host ? box_->mapTo(host, QPoint(0, 0)) : box_->pos();
    if (style_.DropsDown) {
        // Its top one pixel above the box's bottom edge; cut to the room the host has below.
        const int top = boxTop.y() + box_->height() - 1;
        // With a host 300 high and a box of height 24 whose top is at 20, the list's top is 43 and
        // it gets at most 257 rows of pixels.
        const int room = host ? host->height() - top : height;
        list_->setGeometry(boxTop.x(), top, box_->width(), std::max(0, std::min(height, room)));
        return;
    }
    // The list drops up from the box; where the host has less room above the box than the
    // list wants, it is cut to that room so that it keeps sitting on the box.
    const int shown = std::min(height, boxTop.y());
    list_->setGeometry(boxTop.x(), boxTop.y() - shown, box_->width(), shown);
}

void TProfilePicker::Pick(int code, const QString& caption) {
    Close();
    box_->setText(caption);
    emit ProfileChanged(code, caption);
}

bool TProfilePicker::IsPartOfPicker(const QObject* object) const {
    // Walking the parent chain makes the list's child widgets, such as its viewport, count as part
    // of the picker.
    for (const QObject* at = object; at; at = at->parent())
        if (at == list_ || at == box_ || at == arrow_) return true;
    return false;
}

bool TProfilePicker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    // Only left-button presses, releases and double clicks on widgets matter; everything else
    // passes through untouched.
    if (!mouse || !watched->isWidgetType()) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;

    if (watched == box_) {
        // A click is a press and a release on the box; the second press of a double click
        // arrives as the double click alone.
        if (type == QEvent::MouseButtonPress) {
            boxPressed_ = true;
        } else if (type == QEvent::MouseButtonDblClick) {
            boxPressed_ = false;
            BoxDoubleClicked();
        } else if (std::exchange(boxPressed_, false) && box_->rect().contains(press->position().toPoint())) {
            BoxClicked();
        }
        return true;  // the box neither selects text nor takes the focus
    }
    // An outside press closes the list but still reaches its target, so that click does its own
    // work too.
    if (type == QEvent::MouseButtonPress && IsOpen() && !IsPartOfPicker(watched)) Close();
    return false;
}

}  // namespace zarvex
