#include "platform/desktop/fonts.h"

#include <QApplication>

namespace platform {

QFont defaultFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

void installFonts() {
    // Set here rather than left to fontconfig: Liberation Sans is narrow enough
    // for every fixed-size label; the usual default face is not.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("ShelleyAllegro BT"), QStringLiteral("Z003"));
    QApplication::setFont(defaultFont());
}

} // namespace platform
