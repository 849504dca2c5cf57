#pragma once

// What the trim and crop windows share around their previews.

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace zarvex {

class TCustomPlayer;
class TSelectionSlider;

// A push button with its caption and the control's name.
QPushButton* NamedButton(const char* caption, const char* name, QWidget* parent);

// Buttons in a row on the right ("Ok", "Cancel"; "Reset", "Default").
QHBoxLayout* RightAligned(std::initializer_list<QPushButton*> buttons);

// Play, pause and the seek bar in a row.
QHBoxLayout* PlayControls(QToolButton* play, QToolButton* pause, TSelectionSlider* seekBar);

// The player's libraries from the folder "LibAV" beside the executable, unless they are loaded.
bool LoadPlayerLibraries(TCustomPlayer& player);

// Every way of closing: the player stops and every thread of its file has ended (so its hook
// runs no more), then its handlers are taken off.
void StopAndDetach(TCustomPlayer& player);

}  // namespace zarvex
