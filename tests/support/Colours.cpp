/*
 * Picks colours out of pictures and measures how far apart they are, by channel or by luminance.
 * SameColour and DifferenceOfMostPixels both rest on ColourDistance, so a change to that measure
 * moves the tolerances of both.
 */
#include "Colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

QColor ColourAt(const QImage& picture, double x, double y)
{
    // The fraction 1.0 would give the column just past the last one, so it is held to the last.
    const int column = qBound(0, static_cast<int>(x * picture.width()), picture.width() - 1);
    const int row = qBound(0, static_cast<int>(y * picture.height()), picture.height() - 1);
    return picture.pixelColor(column, row);
}

int ColourDistance(QColor a, QColor b)
{
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

bool SameColour(QColor a, QColor b, int tolerance)
{
    return ColourDistance(a, b) <= tolerance;
}

double ContrastRatio(QColor a, QColor b)
{
    // Relative luminance: each sRGB channel is made linear first, then weighted by how bright the
    // eye finds it.
    const auto luminance = [](QColor c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps black from dividing by zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int DifferenceOfMostPixels(const QImage& a, const QImage& b)
{
    std::vector<int> differences;
    // The second picture is read at the first one's coordinates, so it must be no smaller.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differences.push_back(ColourDistance(a.pixelColor(x, y), b.pixelColor(x, y)));
    if (differences.empty())
        return 0;
    // With 200 pixels this is index 190, leaving 9 behind it. The index stays below the size for
    // every list that is not empty.
    const auto percentile = differences.begin() + static_cast<std::ptrdiff_t>(differences.size() * 95 / 100);
    // Puts only this one element in its sorted place, which is all that is needed and cheaper than
    // a full sort.
    std::nth_element(differences.begin(), percentile, differences.end());
    return *percentile;
}
