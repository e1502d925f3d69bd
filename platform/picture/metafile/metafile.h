#pragma once

#include <QByteArrayView>
#include <QImage>

namespace platform::metafile {

// True when bytes begin with a placeable metafile header (key 0x9AC6CDD7) or a
// valid standard metafile header.
bool isMetafile(QByteArrayView bytes);

// Plays a whole metafile into an image at dotsPerInch; where nothing is drawn
// the image stays transparent. Throws Error 481 for a file it cannot read and
// Error 7 for a picture too large to hold.
QImage play(QByteArrayView bytes, double dotsPerInch);

} // namespace platform::metafile
