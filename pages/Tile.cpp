#include "Tile.h"

#include "AutoScrollBox.h"
#include "IntakeTexts.h"
#include "KeptPage.h"
#include "PageEntry.h"
#include "PageView.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "ThumbnailFit.h"
#include "TileButton.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTransform>

#include <algorithm>

namespace {

constexpr int kPanelWidth = 245;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 25;

// A solid white face; the window's own face colour is not inherited.
void FillWhite(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::white);
    control->setPalette(palette);
    control->setBackgroundRole(QPalette::Window);
    control->setAutoFillBackground(true);
}

QFrame* NewPanel(QWidget* area, int top)
{
    auto* panel = new QFrame(area);
    panel->setObjectName(QStringLiteral("PanelTile"));
    panel->move(0, top);
    panel->resize(kPanelWidth, 200);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    FillWhite(panel);
    return panel;
}

QFrame* NewFrame(QWidget* panel)
{
    auto* frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("ShapeFrame"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, Qt::black); // the line
    frame->setPalette(palette);
    FillWhite(frame);
    return frame;
}

QLabel* NewNumber(QWidget* panel, int index)
{
    auto* label = new QLabel(QString::number(index + 1) + u'.', panel);
    label->setObjectName(QStringLiteral("LabelNumber"));
    QFont font = label->font();
    font.setFamily(QStringLiteral("Tahoma"));
    font.setPointSize(12);
    label->setFont(font);
    // Black, as the tile is white whatever the desktop's style.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->adjustSize();
    label->move(6, 5);
    return label;
}

// Dark on a white face, small, so it reads over any picture.
QLabel* NewPagesLabel(QWidget* panel, int pages)
{
    auto* label = new QLabel(PagesInFileText(pages), panel);
    label->setObjectName(QStringLiteral("LabelPages"));
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 220));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setContentsMargins(3, 1, 3, 1);
    return label;
}

TileButton* NewButton(const QString& caption, PageEntry* entry, QWidget* panel, TileClickHandler* handlers,
                      void (TileClickHandler::*click)(QObject*))
{
    auto* button = new TileButton(caption, entry, panel);
    button->resize(kButtonWidth, kButtonHeight);
    QObject::connect(button, &QPushButton::clicked, button,
                     [handlers, click, button] { (handlers->*click)(button); });
    return button;
}

void AddButtons(PageEntry& entry, const PageView& view)
{
    entry.ButtonUp = NewButton(QStringLiteral("<<"), &entry, entry.PanelTile, view.handlers,
                               &TileClickHandler::UpClick);
    entry.ButtonDown = NewButton(QStringLiteral(">>"), &entry, entry.PanelTile, view.handlers,
                                 &TileClickHandler::DownClick);
    entry.ButtonDel = NewButton(DeleteText(), &entry, entry.PanelTile, view.handlers,
                                &TileClickHandler::DelClick);
}

// The number in "Tahoma" at 12 points, or smaller, in half points down to 6, as far as
// needed to keep it clear of the frame around the picture.
void FitNumberInto(QLabel* label, int room)
{
    QFont font = label->font();
    for (double size = 12.0; size >= 6.0; size -= 0.5) {
        font.setPointSizeF(size);
        label->setFont(font);
        label->adjustSize();
        if (label->width() <= room)
            return;
    }
}

// The decoded size stands as the file stores it, the fit as the picture stands upright.
QSize UprightLike(QSize decoded, QSize fitted)
{
    const bool decodedWide = decoded.width() > decoded.height();
    const bool fittedWide = fitted.width() > fitted.height();
    const bool fittedTall = fitted.height() > fitted.width();
    return (decodedWide && fittedTall) || (!decodedWide && fittedWide && decoded.width() != decoded.height())
               ? decoded.transposed()
               : decoded;
}

// The pixels a turn draws from, `upright` being what it needs before the turn. A picture
// turned across may show larger than it was decoded for (a portrait page 112 x 150
// becomes 200 x 150): it is decoded again at the size it shows, once, so it is not blown
// up. What it was decoded at serves when the file can no longer be read.
const QImage& PixelsFor(PageEntry& entry, QSize upright)
{
    const QSize have = entry.decodedPixels.size();
    if (have.width() >= upright.width() && have.height() >= upright.height())
        return entry.decodedPixels;
    const QSize across = entry.acrossPixels.size();
    if (across.width() >= upright.width() && across.height() >= upright.height())
        return entry.acrossPixels;
    const qreal ratio = entry.decodedPixels.devicePixelRatio();
    const double larger = std::max(double(upright.width()) / have.width(),
                                   double(upright.height()) / have.height());
    const DecodedThumbnail again = DecodeThumbnail(
        ThumbnailSource(entry.FilePath, entry.pageInFile, entry.password), nullptr, ratio * larger);
    if (!again.read || again.pixels.isNull())
        return entry.decodedPixels;
    entry.acrossPixels = again.pixels;
    entry.acrossPixels.setDevicePixelRatio(ratio);
    return entry.acrossPixels;
}

// Everything of the tile that follows from its image control's size: the image in the
// band from 30 to 230, the frame around it, the buttons below it, the panel's height.
void LayOutTile(PageEntry& entry)
{
    QLabel* image = entry.ImageThumb;
    image->move((200 - image->width()) / 2 + 30, 10);
    entry.ShapeFrame->setGeometry(image->x() - 2, image->y() - 2, image->width() + 4, image->height() + 4);
    const int top = image->y() + image->height() + 10;
    entry.ButtonUp->move(37, top);
    entry.ButtonDown->move(entry.ButtonUp->x() + entry.ButtonUp->width() + 2, top);
    entry.ButtonDel->move(entry.ButtonDown->x() + entry.ButtonDown->width() + 2, top);
    if (entry.LabelPages) {
        entry.LabelPages->adjustSize();
        entry.LabelPages->move(image->x() + image->width() - entry.LabelPages->width(),
                               image->y() + image->height() - entry.LabelPages->height());
        entry.LabelPages->raise();
    }
    const TileButton* last = entry.ButtonDel;
    entry.PanelTile->resize(kPanelWidth, last->y() + last->height() + 10);
    FitNumber(entry);
}

// The entry with its tile, whose image control the caller fills before the layout.
template <typename FillImage>
std::unique_ptr<PageEntry> BuildPageEntry(const QByteArray& path, int index, const PageView& view,
                                          const FillImage& fillImage)
{
    auto entry = std::make_unique<PageEntry>(path, index);
    // The area places children in content coordinates; the visible part starts here.
    entry->PanelTile = NewPanel(view.scrollBoxTiles->Content(), view.scrollBoxTiles->ScrollPos());
    entry->ShapeFrame = NewFrame(entry->PanelTile);

    QLabel* image = new QLabel(entry->PanelTile);
    entry->ImageThumb = image;
    image->setObjectName(QStringLiteral("ImageThumb"));
    image->resize(105, 105);
    image->setToolTip(QFile::decodeName(path));
    fillImage(*entry);

    entry->LabelNumber = NewNumber(entry->PanelTile, index);
    if (entry->pagesInFile > 1 && entry->pageInFile < 0)
        entry->LabelPages = NewPagesLabel(entry->PanelTile, entry->pagesInFile);
    AddButtons(*entry, view);
    LayOutTile(*entry);
    for (QObject* watcher : view.tileWatchers)
        entry->PanelTile->installEventFilter(watcher);
    entry->PanelTile->show();
    return entry;
}

} // namespace

std::unique_ptr<PageEntry> NewPageEntry(const QByteArray& path, int index, const PageView& view,
                                        const DecodedThumbnail& thumbnail)
{
    return BuildPageEntry(path, index, view, [&](PageEntry& entry) {
        ShowThumbnail(entry.ImageThumb, thumbnail);
        entry.pagesInFile = thumbnail.pages;
        if (thumbnail.read) {
            entry.decodedSize = thumbnail.size;
            entry.decodedPixels = thumbnail.pixels;
            entry.pictureSize = UprightLike(thumbnail.decoded, thumbnail.size);
        }
    });
}

std::unique_ptr<PageEntry> RestoredPageEntry(const KeptPage& kept, int index, const PageView& view)
{
    auto restored = BuildPageEntry(kept.FilePath, index, view, [&](PageEntry& entry) {
        entry.decodedSize = kept.decodedSize;
        entry.decodedPixels = kept.decodedPixels;
        entry.pictureSize = kept.pictureSize;
        entry.acrossPixels = kept.acrossPixels;
        entry.pageInFile = kept.pageInFile;
        entry.pagesInFile = kept.pagesInFile;
        entry.password = kept.password;
    });
    // Shown as a turn from upright shows it; an unreadable picture keeps its empty image.
    TurnPage(*restored, kept.quarterTurns);
    return restored;
}

void FitNumber(PageEntry& entry)
{
    // A pixel of white between the number and the frame's line.
    FitNumberInto(entry.LabelNumber, entry.ShapeFrame->x() - 1 - entry.LabelNumber->x());
}

KeptPage KeepPage(const PageEntry& entry)
{
    return {entry.FilePath,     entry.quarterTurns, entry.decodedSize, entry.decodedPixels, entry.pictureSize,
            entry.acrossPixels, entry.pageInFile,   entry.pagesInFile, entry.password};
}

void TurnPage(PageEntry& entry, int quarterTurns)
{
    entry.quarterTurns = ((entry.quarterTurns + quarterTurns) % 4 + 4) % 4;
    if (!entry.decodedSize.isValid())
        return; // an unreadable picture shows nothing to turn
    const bool across = entry.quarterTurns % 2 == 1;
    const QSize upright = entry.pictureSize.isEmpty() ? entry.decodedSize : entry.pictureSize;
    const QSize turned = across ? upright.transposed() : upright;
    const QSize fitted = FitThumbnail(turned.width(), turned.height());
    QLabel* image = entry.ImageThumb;
    image->resize(fitted);
    if (fitted.isEmpty() || entry.decodedPixels.isNull()) {
        image->setPixmap(QPixmap());
    } else {
        // Always from the picture as decoded, so turning back and forth loses nothing.
        // The pixels may be finer than the fit, for a screen's device pixel ratio.
        const qreal ratio = entry.decodedPixels.devicePixelRatio();
        const QSize pixels = (QSizeF(fitted) * ratio).toSize();
        const QImage& source = PixelsFor(entry, across ? pixels.transposed() : pixels);
        QImage picture = source.transformed(QTransform().rotate(90 * entry.quarterTurns));
        if (picture.size() != pixels)
            picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
        image->setPixmap(QPixmap::fromImage(picture));
    }
    LayOutTile(entry);
}

KeptPage SplitOffPage(const KeptPage& whole, int picture)
{
    const double ratio = whole.decodedPixels.isNull() ? ThumbnailPixelRatio()
                                                      : whole.decodedPixels.devicePixelRatio();
    const DecodedThumbnail thumbnail = DecodeThumbnail(ThumbnailSource(whole.FilePath, picture), nullptr,
                                                       ratio);
    KeptPage part;
    part.FilePath = whole.FilePath;
    part.quarterTurns = whole.quarterTurns;
    part.pageInFile = picture;
    part.pagesInFile = whole.pagesInFile;
    if (thumbnail.read) {
        part.decodedSize = thumbnail.size;
        part.decodedPixels = thumbnail.pixels;
        part.pictureSize = UprightLike(thumbnail.decoded, thumbnail.size);
    }
    return part;
}
