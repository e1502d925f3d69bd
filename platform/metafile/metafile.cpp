/*
 * Recognises no data as a metafile and answers play with kInvalidPicture.
 */
#include "metafile.h"

#include "../error.h"

namespace platform::metafile {

bool isMetafile(QByteArrayView) { return false; }

QImage play(QByteArrayView, double) { throw Error(kInvalidPicture); }

} // namespace platform::metafile
