/*
 * Lowers a text box's font until its text, laid out in a scratch document of the same width and
 * margin, fits the height.
 */
#include "FitText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace platform {

namespace {

bool Fits(const QPlainTextEdit* box, const QFont& font)
{
    QTextDocument text;
    text.setDefaultFont(font);
    text.setDocumentMargin(box->document()->documentMargin());
    text.setPlainText(box->toPlainText());
    text.setTextWidth(box->contentsRect().width());
    return text.size().height() <= box->contentsRect().height();
}

} // namespace

void ShrinkFontToFit(QPlainTextEdit* box, double smallestPointSize)
{
    QFont font = box->font();
    // From 9 points with a smallest size of 8, it tries 8.5 and 8, then stops even if the text
    // still overflows.
    while (!Fits(box, font) && font.pointSizeF() - 0.5 >= smallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
}

} // namespace platform
