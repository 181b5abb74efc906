#pragma once

#include <QColor>
#include <QImage>

// Colours seen in pictures, compared as the tests compare them.

// The colour at a point of the picture given as fractions of its width and height.
QColor ColourAt(const QImage& picture, double x, double y);

// Colour distance: the largest of the three channel differences.
int ColourDistance(QColor a, QColor b);

// Whether two colours differ by at most `tolerance` in each of red, green and blue.
bool SameColour(QColor a, QColor b, int tolerance = 16);

// How well text of one colour reads on the other, as the web's accessibility guidelines
// measure it: from 1 (alike) to 21 (black on white); 4.5 reads.
double ContrastRatio(QColor a, QColor b);

// The colour distance that all but five pixels in a hundred of two pictures of one size
// stay within: a photo encoded again differs from its original a little everywhere
// and more along sharp edges.
int DifferenceOfMostPixels(const QImage& a, const QImage& b);
