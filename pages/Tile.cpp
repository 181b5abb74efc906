#include "Tile.h"

#include "ArrangeTiles.h"
#include "AutoScrollBox.h"
#include "FileNames.h"
#include "IntakeTexts.h"
#include "KeptPage.h"
#include "PageEntry.h"
#include "PageView.h"
#include "ShownThumbnail.h"
#include "Thumbnail.h"
#include "ThumbnailFit.h"
#include "ThumbnailsToCome.h"
#include "TileButton.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPanelWidth = 245;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 25;
constexpr int kButtonsLeft = 37;
constexpr QPoint kNumberPlace{6, 5};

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
    label->move(kNumberPlace);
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

// The button row from `left`, at `top`.
void PlaceButtons(PageEntry& entry, int left, int top)
{
    entry.ButtonUp->move(left, top);
    entry.ButtonDown->move(entry.ButtonUp->x() + entry.ButtonUp->width() + 2, top);
    entry.ButtonDel->move(entry.ButtonDown->x() + entry.ButtonDown->width() + 2, top);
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
    // On the window's thread while a drop's or a save's workers may set the library's
    // threads: held as every decode beside others holds it.
    const DecodedThumbnail again = DecodeThumbnailBesideOthers(
        ThumbnailSource(entry.FilePath, entry.pageInFile, entry.password), ratio * larger);
    if (!again.read || again.pixels.isNull())
        return entry.decodedPixels;
    entry.acrossPixels = again.pixels;
    entry.acrossPixels.setDevicePixelRatio(ratio);
    return entry.acrossPixels;
}

// A file's count of pages at its picture's lower right, on the picture where it fits
// there; else below a picture too low to hold it, or beside one too narrow, never over
// the frame or the sliver of picture it would hide. Gives the top the buttons need.
int PlacePagesLabel(QLabel& label, const QRect& picture)
{
    label.adjustSize();
    const QSize size = label.size();
    constexpr int kBandLeft = 30;
    constexpr int kBandRight = 230;
    constexpr int kOutside = 4; // beyond the frame's line
    if (size.width() <= picture.width() && size.height() <= picture.height()) {
        label.move(picture.right() + 1 - size.width(), picture.bottom() + 1 - size.height());
    } else if (size.height() > picture.height()) {
        const int x = size.width() <= picture.width() ? picture.right() + 1 - size.width()
                                                      : picture.center().x() - size.width() / 2;
        label.move(std::clamp(x, kBandLeft, kBandRight - size.width()), picture.bottom() + 1 + kOutside);
    } else {
        label.move(std::min(picture.right() + 1 + kOutside, kPanelWidth - 4 - size.width()),
                   picture.bottom() + 1 - size.height());
    }
    label.raise();
    return label.geometry().bottom() + 1 + 8;
}

// Everything of the tile that follows from its image control's size: the image in the
// band from 30 to 230, the frame around it, the buttons below it, the panel's height.
void LayOutTile(PageEntry& entry)
{
    QLabel* image = entry.ImageThumb;
    image->move((200 - image->width()) / 2 + 30, 10);
    entry.ShapeFrame->setGeometry(image->x() - 2, image->y() - 2, image->width() + 4, image->height() + 4);
    int top = image->y() + image->height() + 10;
    if (entry.LabelPages)
        top = std::max(top, PlacePagesLabel(*entry.LabelPages, image->geometry()));
    PlaceButtons(entry, kButtonsLeft, top);
    const TileButton* last = entry.ButtonDel;
    entry.PanelTile->resize(kPanelWidth, last->y() + last->height() + 10);
    FitNumber(entry);
}

// A picture that could not be read shows a mark, not a plain white page; its tip tells
// why (TileToolTip).
void MarkLeftOut(QLabel* image)
{
    image->setText(LeftOutText());
    image->setAlignment(Qt::AlignCenter);
    image->setWordWrap(true);
    QPalette palette = image->palette();
    palette.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
    palette.setColor(QPalette::Window, QColor(0xf4, 0xe4, 0xe4));
    image->setPalette(palette);
    image->setBackgroundRole(QPalette::Window);
    image->setAutoFillBackground(true);
    QFont font = image->font();
    font.setBold(true);
    image->setFont(font);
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
    // A click on the picture focuses the tile, for the keys that act on its page.
    image->setFocusPolicy(Qt::ClickFocus);
    image->resize(105, 105);
    fillImage(*entry);
    if (!entry->leftOutReason.isEmpty())
        MarkLeftOut(image);

    entry->LabelNumber = NewNumber(entry->PanelTile, index);
    if (entry->pagesInFile > 1 && entry->pageInFile < 0)
        entry->LabelPages = NewPagesLabel(entry->PanelTile, entry->pagesInFile);
    AddButtons(*entry, view);
    LayOutTile(*entry);
    for (QObject* watcher : view.tileWatchers)
        entry->PanelTile->installEventFilter(watcher);
    if (view.tileKeys) {
        for (QWidget* control :
             {static_cast<QWidget*>(entry->ButtonUp), static_cast<QWidget*>(entry->ButtonDown),
              static_cast<QWidget*>(entry->ButtonDel), static_cast<QWidget*>(entry->ImageThumb)})
            control->installEventFilter(view.tileKeys);
    }
    entry->PanelTile->show();
    return entry;
}

// What a page (an entry or one kept) takes of its decoded thumbnail: its pixels and
// sizes, or why it is left out.
template <typename Page>
void TakeDecoded(Page& page, const DecodedThumbnail& thumbnail)
{
    if (thumbnail.read) {
        page.decodedSize = thumbnail.size;
        page.decodedPixels = thumbnail.pixels;
        page.pictureSize = UprightLike(thumbnail.decoded, thumbnail.size);
        page.picturePixels = thumbnail.upright;
    } else {
        const QString& reason = thumbnail.failureText.isEmpty() ? thumbnail.errorText : thumbnail.failureText;
        page.leftOutReason = reason.isEmpty() ? QStringLiteral("?") : reason;
    }
}

} // namespace

std::unique_ptr<PageEntry> NewPageEntry(const QByteArray& path, int index, const PageView& view,
                                        const DecodedThumbnail& thumbnail)
{
    return BuildPageEntry(path, index, view, [&](PageEntry& entry) {
        ShowThumbnail(entry.ImageThumb, thumbnail);
        entry.pagesInFile = thumbnail.pages;
        TakeDecoded(entry, thumbnail);
    });
}

std::unique_ptr<PageEntry> RestoredPageEntry(const KeptPage& kept, int index, const PageView& view)
{
    auto restored = BuildPageEntry(kept.FilePath, index, view, [&](PageEntry& entry) {
        entry.decodedSize = kept.decodedSize;
        entry.decodedPixels = kept.decodedPixels;
        entry.pictureSize = kept.pictureSize;
        entry.acrossPixels = kept.acrossPixels;
        entry.picturePixels = kept.picturePixels;
        entry.leftOutReason = kept.leftOutReason;
        entry.pageInFile = kept.pageInFile;
        entry.pagesInFile = kept.pagesInFile;
        entry.password = kept.password;
        entry.thumbnailToCome = kept.thumbnailToCome;
    });
    // Into its slot at once: pages brought back together (an undo, a split) would
    // otherwise pile up where the view stands until arranged, each one shown costing all
    // those under it (a thousand took a minute and a half).
    restored->PanelTile->move(TileSlot(index));
    // Shown as a turn from upright shows it; an unreadable picture keeps its empty image.
    TurnPage(*restored, kept.quarterTurns);
    if (restored->thumbnailToCome && view.thumbnailsToCome)
        view.thumbnailsToCome->Add(*restored);
    return restored;
}

void ShowDrawnThumbnail(PageEntry& entry, const DecodedThumbnail& thumbnail)
{
    entry.thumbnailToCome = false;
    if (!thumbnail.read) {
        entry.decodedSize = QSize();
        entry.decodedPixels = QImage();
        entry.leftOutReason = thumbnail.errorText.isEmpty() ? QStringLiteral("?") : thumbnail.errorText;
        entry.ImageThumb->setPixmap(QPixmap());
        entry.ImageThumb->resize(105, 105);
        MarkLeftOut(entry.ImageThumb);
        LayOutTile(entry);
        return;
    }
    entry.decodedSize = thumbnail.size;
    entry.decodedPixels = thumbnail.pixels;
    entry.acrossPixels = QImage();
    entry.pictureSize = UprightLike(thumbnail.decoded, thumbnail.size);
    // Shown with the turns given meanwhile.
    TurnPage(entry, 0);
}

void FitNumber(PageEntry& entry)
{
    // One size at any count. A number that would reach the frame around the picture
    // ("100." beside a picture 200 wide; a pixel of white kept before the frame's line)
    // stands at the start of the button row instead, the buttons moved right to clear it.
    QLabel* number = entry.LabelNumber;
    number->adjustSize();
    const int room = entry.ShapeFrame->x() - 1 - kNumberPlace.x();
    const int top = entry.ButtonUp->y();
    if (number->width() <= room) {
        number->move(kNumberPlace);
        PlaceButtons(entry, kButtonsLeft, top);
        return;
    }
    number->move(kNumberPlace.x(), top + (kButtonHeight - number->height()) / 2);
    PlaceButtons(entry, std::max(kButtonsLeft, kNumberPlace.x() + number->width() + 4), top);
}

KeptPage KeepPage(const PageEntry& entry)
{
    return {entry.FilePath,    entry.quarterTurns, entry.decodedSize,   entry.decodedPixels,
            entry.pictureSize, entry.acrossPixels, entry.picturePixels, entry.leftOutReason,
            entry.pageInFile,  entry.pagesInFile,  entry.password,      entry.thumbnailToCome};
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
    image->resize(VisibleThumbnailSize(fitted));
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
        image->setPixmap(QPixmap::fromImage(EnlargedToShow(picture, image->size())));
    }
    LayOutTile(entry);
}

QString TileToolTip(const PageEntry& entry, const PageLayout& layout)
{
    const QString name = QFile::decodeName(FileNameOf(entry.FilePath));
    if (!entry.leftOutReason.isEmpty())
        return LeftOutTipText(name, entry.leftOutReason);
    const QString folder = QFile::decodeName(FolderOf(entry.FilePath));
    const QSize upright = entry.picturePixels.isValid() ? entry.picturePixels : entry.pictureSize;
    // As the page stands, turned.
    const QSize pixels = entry.quarterTurns % 2 == 1 ? upright.transposed() : upright;
    // One picture of a file of several says which.
    const QString shownName = entry.pageInFile >= 0 && entry.pagesInFile > 1
                                  ? PageOfFileTipText(name, entry.pageInFile + 1, entry.pagesInFile)
                                  : name;
    QString tip = PictureTipText(shownName, folder, pixels.width(), pixels.height());
    if (layout.paper == Paper::Picture || pixels.isEmpty())
        return tip + u'\n' + OwnSizeSheetTipText();
    const QSizeF sheet = SheetFor(layout, QSizeF(pixels));
    const auto millimetres = [](double points) {
        return static_cast<int>(std::lround(points * 25.4 / 72.0));
    };
    return tip + u'\n'
           + SheetTipText(layout.paper, sheet.width() > sheet.height(), millimetres(sheet.width()),
                          millimetres(sheet.height()));
}

QList<KeptPage> SplitOffPages(const KeptPage& whole)
{
    const double ratio = whole.decodedPixels.isNull() ? ThumbnailPixelRatio()
                                                      : whole.decodedPixels.devicePixelRatio();
    const QList<DecodedThumbnail> thumbnails = DecodeEachPicture(whole.FilePath, whole.pagesInFile, ratio);
    QList<KeptPage> parts;
    for (int picture = 0; picture < thumbnails.size(); ++picture) {
        const DecodedThumbnail& thumbnail = thumbnails[picture];
        KeptPage part;
        part.FilePath = whole.FilePath;
        part.quarterTurns = whole.quarterTurns;
        part.pageInFile = picture;
        part.pagesInFile = whole.pagesInFile;
        TakeDecoded(part, thumbnail);
        parts.append(std::move(part));
    }
    return parts;
}
