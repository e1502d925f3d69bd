#pragma once

namespace platform {

// Gives the controls their roles for screen readers, through Qt's accessibility
// interfaces: a frame is a group, a picture box and an image are graphics, a
// line is a separator.
// Each such control calls it when it is made; the first call installs it.
void installAccessibility();

} // namespace platform
