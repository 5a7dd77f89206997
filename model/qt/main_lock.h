// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One rule for the windows shown over the main window (the settings dialogs,
// the decoder windows): while any of them is shown, the main window is
// disabled and so are the entries of its menu bar and tool bars, so that no
// route (mouse, keys, a shortcut, the accessibility interface, a program
// triggering the action) runs one. The shown windows are counted: the main
// window comes back when the last of them hides, however it was closed.
// The main window still handles posted events (redraws) meanwhile.
class QWidget;

namespace zv {

// window (shown over main) disables main from its show until its hide.
void DisableMainWhileShown(QWidget* main, QWidget* window);
// Shows a window of DisableMainWhileShown on top, active.
void ShowOverMain(QWidget* window);
// Enables main and its entries again whatever is still shown (the About
// box's close does so).
void EnableMain(QWidget* main);
// True while a window of DisableMainWhileShown is shown.
bool MainDisabled(const QWidget* main);

}  // namespace zv
