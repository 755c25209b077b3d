/*
 * Creates the group box as the client widget's child, so Qt deletes it.
 */
#include "display/qt/GroupView.h"

namespace qtdisplay {

GroupView::GroupView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), group_(new QGroupBox(client)) {}

}  // namespace qtdisplay
