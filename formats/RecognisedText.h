#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

// The text found on one picture, as the page shows it, for the page's invisible text.
struct RecognisedWord {
    QString text;
    // In pixels of the picture turned to its reading direction (see RecognisedText),
    // from its top left.
    QRectF box;
};

struct RecognisedText {
    // The picture as the page shows it (upright, with the page's own turns).
    QSize shown;
    // Quarter turns clockwise that bring the shown picture to its reading direction:
    // the words' boxes are in the picture so turned (of `shown`'s size, transposed for
    // an odd number).
    int readingTurns = 0;
    // In reading order, each line's words from the first read to the last.
    QList<QList<RecognisedWord>> lines;

    bool Empty() const { return lines.isEmpty(); }
};
