#pragma once

#include <QString>

namespace app {

// The product title: window captions, the error box's title.
inline const QString kProductTitle = QStringLiteral("Tarvola");

} // namespace app
