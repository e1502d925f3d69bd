#pragma once

#include <QRect>

namespace platform {

inline constexpr double kTwipsPerInch = 1440.0;

// The logical DPI of the primary screen (96 when there is none).
double screenDotsPerInch();

// The one conversion from twips to pixels: rounded to the nearest pixel.
int pixelsFromTwips(double twips, double dotsPerInch);
int pixelsFromTwips(double twips);

// A rectangle in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

QRect pixelsFromTwips(const TwipsRect& rect);

} // namespace platform
