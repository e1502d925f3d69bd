#include "assets.h"

namespace assets {

QIcon programIcon() { return {}; }
QCursor handCursor() { return QCursor(Qt::PointingHandCursor); }
QCursor grabCursor() { return QCursor(Qt::OpenHandCursor); }
QImage titlePicture() { return {}; }
QImage okPicture() { return {}; }
QImage moonPicture() { return {}; }
QImage portraitPicture() { return {}; }

} // namespace assets
