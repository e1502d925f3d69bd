#pragma once

#include <QString>

namespace app {

// The product title: window captions, the error box's title, a menu entry.
inline constexpr char kProductTitleText[] = "Tarvola";
inline const QString kProductTitle = QString::fromUtf8(kProductTitleText);

} // namespace app
