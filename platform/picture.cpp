#include "platform/picture.h"

#include "platform/error.h"

namespace platform {

Picture loadPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    throw Error(kInvalidPicture);
}

} // namespace platform
