/*
 * Builds a group box that does not take the keyboard focus itself.
 */
#include "platform/frame.h"

namespace platform {

Frame::Frame(QWidget* parent) : QGroupBox(parent) {
    setFocusPolicy(Qt::NoFocus);
}

} // namespace platform
