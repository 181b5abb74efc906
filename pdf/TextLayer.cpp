/*
 * Turns recognised words into PDF text operators and appends them to a page as one content stream.
 * AddTextLayer opens a single text object, lets AppendWord add each word to the same string, then
 * registers the font under the name those words use and attaches the stream. ReadingToPage maps
 * box corners from reading pixels to page points, so a word's rotation and scale follow from its
 * mapped corners.
 */
#include "TextLayer.h"

#include "GlyphlessFont.h"
#include "PdfNumber.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <QPointF>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using Object = QPDFObjectHandle;

// From the picture turned to its reading direction to the page: a point of its pixels
// (from its top left) in points from the page's bottom left.
class ReadingToPage {
public:
    // The remainder keeps its sign in C++, so 4 is added and reduced again to land in 0 to 3: -1
    // becomes 3, and 5 becomes 1.
    ReadingToPage(const RecognisedText& text, const QRectF& placed)
        : turns_((text.readingTurns % 4 + 4) % 4), shown_(text.shown), placed_(placed)
    {}

    QPointF operator()(QPointF reading) const
    {
        const double width = shown_.width();
        const double height = shown_.height();
        const double u = reading.x();
        const double v = reading.y();
        // The reading picture was the shown one turned clockwise `turns_` quarters.
        QPointF shown;
        // Each case undoes the turn. With a shown picture of 100 x 200 and one quarter turn, the
        // reading point (0, 0) gives (0, 200), the shown picture's bottom left corner.
        switch (turns_) {
        case 1:
            shown = {v, height - u};
            break;
        case 2:
            shown = {width - u, height - v};
            break;
        case 3:
            shown = {width - v, u};
            break;
        default:
            shown = {u, v};
        }
        // Pixel rows count downwards and page points upwards, so y is flipped: shown y 0 lands on
        // the top edge of the placed area.
        return {placed_.x() + shown.x() * placed_.width() / width,
                placed_.y() + placed_.height() - shown.y() * placed_.height() / height};
    }

private:
    const int turns_;
    const QSize shown_;
    const QRectF placed_;
};

std::string Hex(const QString& text)
{
    // Four hex digits for each UTF-16 unit, so "A" becomes <0041> and a character beyond the
    // 16-bit range gives two codes.
    std::string codes = "<";
    for (const QChar unit : text) {
        char four[8];
        std::snprintf(four, sizeof four, "%04X", unsigned(unit.unicode()));
        codes += four;
    }
    return codes + ">";
}

double Length(QPointF vector)
{
    return std::hypot(vector.x(), vector.y());
}

void Append(std::string& content, std::initializer_list<double> numbers, const char* operation)
{
    for (double number : numbers) {
        content += PdfNumber(number);
        content += ' ';
    }
    content += operation;
    content += '\n';
}

// One word, its baseline along the bottom of its box, its glyphs an em high filling it.
void AppendWord(std::string& content, const RecognisedWord& word, const ReadingToPage& toPage,
                bool spaceAfter)
{
    const QPointF origin = toPage(word.box.bottomLeft());
    const QPointF along = toPage(word.box.bottomRight()) - origin;
    const QPointF up = toPage(word.box.topLeft()) - origin;
    const double width = Length(along);
    const double size = Length(up);
    // Both lengths are divisors below, so a box without extent is left out.
    if (width <= 0 || size <= 0)
        return;
    const QPointF direction = along / width;
    const QPointF upward = up / size;
    const double natural = double(word.text.size()) * kGlyphlessAdvance * size;
    content += "/F0 ";
    Append(content, {size}, "Tf");
    // Tz is a percentage: a word naturally 20 points wide in a box of 30 gets 150. The trailing
    // space is not counted, so it falls beyond the box.
    Append(content, {100.0 * width / natural}, "Tz");
    // Tm replaces the text matrix outright, so no word depends on where the last one ended. The
    // direction vectors have length one because Tf already carries the size.
    Append(content, {direction.x(), direction.y(), upward.x(), upward.y(), origin.x(), origin.y()}, "Tm");
    // A space after the word, for readers that look for one between words.
    content += Hex(spaceAfter ? word.text + QLatin1Char(' ') : word.text) + " Tj\n";
}

} // namespace

void AddTextLayer(QPDF& document, QPDFObjectHandle page, QPDFObjectHandle font, const RecognisedText& text,
                  const QRectF& placed)
{
    // An empty shown size must stop here, since ReadingToPage divides by its width and height.
    if (text.Empty() || text.shown.isEmpty())
        return;
    const ReadingToPage toPage(text, placed);
    std::string content = "BT\n3 Tr\n";
    for (const QList<RecognisedWord>& line : text.lines) {
        for (qsizetype i = 0; i < line.size(); ++i)
            AppendWord(content, line[i], toPage, i + 1 < line.size());
    }
    content += "ET\n";
    Object resources = page.getKey("/Resources");
    Object fonts = resources.getKey("/Font");
    if (!fonts.isDictionary()) {
        fonts = Object::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    fonts.replaceKey("/F0", font);
    QPDFPageObjectHelper(page).addPageContents(document.newStream(content), false);
}
