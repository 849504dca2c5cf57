/*
 * Builders shared by the trim and crop windows: named buttons, a right-aligned button row, the
 * play-controls row, and the loading and teardown of the player's libraries. Each layout is
 * returned without a parent, for the caller to install.
 */
#include "workflow/editing_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "core/app_paths.h"
#include "player/ro_vivera.h"
#include "workflow/selection_slider.h"

namespace zarvex {

QPushButton* NamedButton(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QHBoxLayout* RightAligned(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QHBoxLayout* PlayControls(QToolButton* play, QToolButton* pause, TSelectionSlider* seekBar) {
    auto* controls = new QHBoxLayout;
    controls->addWidget(play);
    controls->addWidget(pause);
    controls->addWidget(seekBar);
    controls->addStretch(1);
    return controls;
}

bool LoadPlayerLibraries(TCustomPlayer& player) {
    // The load is attempted only when no libraries are loaded yet, so a second window reuses the
    // libraries the first one loaded.
    return player.LibrariesLoaded() || player.LoadLibraries(ExecutableFolder() + "LibAV");
}

void StopAndDetach(TCustomPlayer& player) {
    player.Stop(true);
    player.SetOnHook(nullptr);
    player.SetOnFileOpen(nullptr);
    player.SetOnPosition(nullptr);
    player.SetOnState(nullptr);
}

}  // namespace zarvex
