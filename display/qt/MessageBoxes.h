#pragma once
// A runtime message request as a QMessageBox: its text, title, icon, buttons
// and default button, laid out as every desktop lays them out
// (runtime/display/BoxLayout.h). The box is
// opened window-modal over the window that asked and does not block the GUI
// thread; only the runtime thread that asked waits for the answer. GUI thread.

#include <functional>

#include <QMessageBox>

#include "runtime/display/MessageBox.h"

namespace qtdisplay {

// Opens the box; `answered` is called once with the button pressed, or with
// the closed-box answer when it is closed without one. Not called when the
// box is destroyed by Dismiss(). The box deletes itself once closed.
QMessageBox* OpenMessageBox(const runtime::MessageRequest& request, QWidget* over,
                            std::function<void(runtime::Button)> answered);
// Closes a box without answering: the runtime no longer waits for it.
void Dismiss(QMessageBox* box);

// The text as the box shows it.
QString MessageText(const std::string& latin1);

}  // namespace qtdisplay
