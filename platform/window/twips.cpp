/*
 * Converts twips to pixels, using the primary screen's horizontal DPI for both axes when none is
 * given.
 */
#include "platform/window/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

double screenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

int pixelsFromTwips(double twips, double dotsPerInch) {
    // At 96 DPI, 100 twips give 6.67 and so 7 pixels; halves round away from zero.
    return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int pixelsFromTwips(double twips) {
    return pixelsFromTwips(twips, screenDotsPerInch());
}

QRect pixelsFromTwips(const TwipsRect& rect) {
    const double dpi = screenDotsPerInch();
    return {pixelsFromTwips(rect.left, dpi), pixelsFromTwips(rect.top, dpi),
            pixelsFromTwips(rect.width, dpi), pixelsFromTwips(rect.height, dpi)};
}

} // namespace platform
