#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

// The program's own pictures, compiled in as a Qt resource.
namespace assets {

QIcon programIcon();
QCursor handCursor();
QCursor grabCursor();
QImage titlePicture();
QImage okPicture();
QImage moonPicture();
QImage portraitPicture();

} // namespace assets
