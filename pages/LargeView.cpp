/*
 * Shows one page of the list in a separate window and keeps it right as the list changes. Walking,
 * turning, deleting and steps of the undo stack all end in Refresh, which settles the slot,
 * updates the texts and starts a larger decoding when another picture comes up. Decode hands that
 * work off and the pixels return through the Mailbox to Decoded on the window's own thread. The
 * turn is applied only when Canvas paints, and zooming only resizes the canvas, so neither decodes
 * anything again.
 */
#include "LargeView.h"

#include "FileNames.h"
#include "IntakeTexts.h"
#include "LingeringWork.h"
#include "PageEntry.h"
#include "PageHistory.h"
#include "PageList.h"
#include "PageMoves.h"
#include "PageView.h"
#include "PaperSize.h"
#include "Thumbnail.h"
#include "ThumbnailFit.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>

namespace {

// Three steps nearly double the size (1.25 cubed is 1.95). From 1, the thirteenth step inwards
// would give 18.2 and is held at 16.
constexpr double kZoomStep = 1.25;
constexpr double kLargestZoom = 16;
constexpr double kSmallestZoom = 0.25;

// Names a picture by path and page, such as "a.pdf#2", or "a.pdf#-1" for a whole file. The turn is
// left out, so a turned page keeps the pixels it has.
QByteArray KeyOf(const PageEntry& entry)
{
    return entry.FilePath + '#' + QByteArray::number(entry.pageInFile);
}

} // namespace

// Where a decoding hands its pixels back; emptied when the window goes, so that a
// decoding that ends later drops them.
struct LargeView::Mailbox {
    // Held while the view is tested and the result posted, and by the destructor while it clears
    // the view, so the window cannot go between the two.
    std::mutex mutex;
    LargeView* view = nullptr;
};

// The page drawn: the sheet (or the picture alone on its own size) fitted, then zoomed.
class LargeView::Canvas : public QWidget {
public:
    // Starts without a parent because the scroll area takes ownership in setWidget().
    explicit Canvas(LargeView& owner) : QWidget(nullptr), owner_(owner)
    {
        setObjectName(QStringLiteral("CanvasLargeView"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const PageEntry* entry = owner_.Current();
        if (!entry)
            return;
        // shown_ is kept unturned, so the turn is made afresh at each painting and a new turn
        // needs only a repaint.
        const QImage turned = owner_.shown_.transformed(QTransform().rotate(90 * entry->quarterTurns));
        // The page is laid out from the picture's own size, not from the pixels at hand, so it
        // keeps its place when the larger decoding replaces the thumbnail.
        const QSize upright = entry->picturePixels.isValid() ? entry->picturePixels : entry->pictureSize;
        // An odd number of quarter turns swaps the sides: 3000 x 2000 turned once is laid out as
        // 2000 x 3000.
        QSizeF picture = entry->quarterTurns % 2 == 1 ? QSizeF(upright.transposed()) : QSizeF(upright);
        if (picture.isEmpty())
            picture = turned.size();
        const PageLayout layout = owner_.view_.layout ? owner_.view_.layout() : PageLayout();
        const QSizeF sheet = SheetFor(layout, picture);
        const QRectF placed = PlacedPicture(layout, sheet, picture);
        // Must come before the scale is worked out, which divides by both sides of the sheet.
        if (sheet.isEmpty())
            return;
        const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
        // The smaller ratio lets both sides fit: a sheet of 200 x 300 in a room of 800 x 600 gives
        // 4 and 2, so it is drawn at 2, as 400 x 600.
        const double scale = std::min(room.width() / sheet.width(), room.height() / sheet.height());
        const QSizeF shownSheet = sheet * scale;
        const QRectF page(room.center() - QPointF(shownSheet.width() / 2, shownSheet.height() / 2),
                          shownSheet);
        painter.fillRect(page, Qt::white);
        const QRectF target(page.topLeft() + placed.topLeft() * scale, placed.size() * scale);
        // Smooths only when the picture is shrunk; enlarged, its single pixels stay visible.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < turned.width());
        painter.drawImage(target, turned);
    }

private:
    LargeView& owner_;
};

LargeView::LargeView(PageList& pages, const PageView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(pages), view_(view), mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->view = this;
    setObjectName(QStringLiteral("WindowLargeView"));
    // Closing only hides the window, so Open can show the same one again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto* row = new QHBoxLayout;
    const auto button = [this, row](const QString& text, const char* name, auto handler) {
        auto* pressed = new QPushButton(text, this);
        pressed->setObjectName(QString::fromLatin1(name));
        pressed->setFocusPolicy(Qt::NoFocus); // the keys stay the window's
        connect(pressed, &QPushButton::clicked, this, handler);
        row->addWidget(pressed);
        return pressed;
    };
    buttonPrevious_ = button(LargeViewPreviousText(), "ButtonPrevious", [this] { Walk(-1); });
    buttonNext_ = button(LargeViewNextText(), "ButtonNext", [this] { Walk(1); });
    button(TurnLeftText(), "ButtonTurnLeft", [this] { Turn(-1); });
    button(TurnRightText(), "ButtonTurnRight", [this] { Turn(1); });
    button(LargeViewDeleteText(), "ButtonDelete", [this] { Delete(); });
    button(LargeViewZoomOutText(), "ButtonZoomOut", [this] { SetZoom(zoom_ / kZoomStep); });
    button(LargeViewZoomInText(), "ButtonZoomIn", [this] { SetZoom(zoom_ * kZoomStep); });
    button(LargeViewFitText(), "ButtonFit", [this] { SetZoom(1); });
    row->addStretch();
    labelPage_ = new QLabel(this);
    labelPage_->setObjectName(QStringLiteral("LabelLargeViewPage"));
    row->addWidget(labelPage_);
    column->addLayout(row);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollLargeView"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAlignment(Qt::AlignCenter);
    canvas_ = new Canvas(*this);
    scroll_->setWidget(canvas_);
    // The viewport is watched because Ctrl+wheel has to be caught before the scroll area scrolls,
    // and because the canvas has to follow the viewport's size.
    scroll_->viewport()->installEventFilter(this);
    column->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);
    // Undo and redo act here as in the main window.
    if (view_.history) {
        // The same actions as in the history, put on this window so that their shortcuts work
        // while it has the focus.
        addActions(view_.history->Actions());
        // Recording a change moves the index too, so Refresh also runs inside the page moves,
        // after the list has changed. A hidden window skips it, as Open refreshes anyway.
        connect(&view_.history->Stack(), &QUndoStack::indexChanged, this, [this] {
            if (isVisible())
                Refresh();
        });
    }
}

LargeView::~LargeView()
{
    // Waits for a decoding that is just posting its result; one that ends later finds no view and
    // drops its pixels.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->view = nullptr;
}

// Null when the slot is outside the list, as it can be after pages were removed and before Refresh
// has clamped it. The pointer holds only until the entry is removed.
PageEntry* LargeView::Current() const
{
    if (slot_ < 0 || slot_ >= pages_.PageCount())
        return nullptr;
    return &pages_[slot_];
}

void LargeView::Open(const PageEntry& entry)
{
    // Only a closed window is placed and set back to the fitted zoom; one already open keeps its
    // place, size and zoom while it changes page.
    if (!isVisible()) {
        // Fits the screen the main window stands on, with room for the desktop's panels.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        resize(area.size() * 0.85);
        move(area.center() - rect().center());
        zoom_ = 1;
    }
    slot_ = entry.Index;
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    Refresh();
}

// Ignores a slot outside the list. Walk relies on this at both ends, and so does the End key on an
// empty list, which asks for slot -1.
void LargeView::ShowSlot(int slot)
{
    if (slot < 0 || slot >= pages_.PageCount())
        return;
    slot_ = slot;
    Refresh();
}

void LargeView::Refresh()
{
    const int count = pages_.PageCount();
    // Without pages there is nothing to show, and the clamp below needs an upper bound of at least
    // 0.
    if (count == 0) {
        close();
        return;
    }
    // With the last of five pages deleted, slot 4 becomes 3; elsewhere the same slot now holds the
    // page that followed.
    slot_ = std::clamp(slot_, 0, count - 1);
    const PageEntry& entry = pages_[slot_];
    const QString name = QFile::decodeName(FileNameOf(entry.FilePath));
    setWindowTitle(LargeViewTitleText(name));
    labelPage_->setText(LargeViewPageText(slot_ + 1, count));
    buttonPrevious_->setEnabled(slot_ > 0);
    buttonNext_->setEnabled(slot_ < count - 1);
    const QByteArray key = KeyOf(entry);
    // After a turn, or a move that leaves the same picture here, the key is unchanged and the
    // larger pixels stay.
    if (key != shownKey_) {
        // The thumbnail until the larger picture is there.
        shown_ = entry.decodedPixels;
        shownKey_ = key;
        Decode(entry);
    }
    // Repaints as well as resizes, which is what shows a turn when the picture itself is
    // unchanged.
    SetZoom(zoom_);
}

void LargeView::Decode(const PageEntry& entry)
{
    const QByteArray key = KeyOf(entry);
    // Nothing to start when this picture is already being decoded, was left out as unreadable, or
    // has no known size.
    if (decodingKey_ == key || !entry.leftOutReason.isEmpty() || !entry.picturePixels.isValid())
        return;
    decodingKey_ = key;
    // At the pixels of the screen for the larger of its sides, as the thumbnail's fit
    // scaled: the same decoding, at a larger size.
    const QSize upright = entry.picturePixels;
    const QSize fitted = FitThumbnail(upright.width(), upright.height());
    // Screen sizes are in logical units: 1920 x 1080 at a ratio of 2 is 3840 x 2160 real pixels.
    const QSize screenPixels = (screen() ? screen()->size() : QSize(1920, 1080)) * devicePixelRatioF();
    const int longest = std::max(screenPixels.width(), screenPixels.height());
    if (fitted.isEmpty())
        return;
    // Never asks for more than the picture holds, nor for less than the thumbnail. With a longest
    // screen side of 2560, a 6000 x 4000 picture fitted to 150 x 100 gives a ratio of 2560 / 150,
    // about 17.
    const double wanted = std::min<double>(longest, std::max(upright.width(), upright.height()));
    const double ratio = std::max(1.0, wanted / std::max(fitted.width(), fitted.height()));
    const ThumbnailSource source(entry.FilePath, entry.pageInFile, entry.password);
    // Captures copies and the shared mailbox, not the window or the entry, since both may be gone
    // before the decoding ends.
    LeaveToEnd([mailbox = mailbox_, source, ratio, key] {
        const DecodedThumbnail decoded = DecodeThumbnailBesideOthers(source, ratio);
        // Locked only after the decoding, so closing down never waits for a whole picture.
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->view)
            return;
        QImage pixels = decoded.pixels;
        pixels.setDevicePixelRatio(1);
        // Queued, so Decoded runs on the window's thread; Qt discards the call if the window is
        // destroyed first.
        QMetaObject::invokeMethod(
            mailbox->view, [view = mailbox->view, key, pixels] { view->Decoded(key, pixels); },
            Qt::QueuedConnection);
    });
}

// Takes the pixels only if their picture is still the one shown. A null image leaves the thumbnail
// standing.
void LargeView::Decoded(const QByteArray& key, const QImage& pixels)
{
    if (key == decodingKey_)
        decodingKey_.clear();
    if (key == shownKey_ && !pixels.isNull()) {
        shown_ = pixels;
        canvas_->update();
    }
    // A page walked to meanwhile gets its own.
    if (const PageEntry* entry = Current(); entry && KeyOf(*entry) != key && decodingKey_.isEmpty())
        Decode(*entry);
}

// Sizes the canvas from the viewport: at 1.25, a viewport of 1000 x 800 gives a canvas of 1250 x
// 1000, which then scrolls. At 1 or less the canvas fills the viewport. Calling it with the
// present zoom refits the canvas.
void LargeView::SetZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    const QSize room = scroll_->viewport()->size();
    const QSize size = zoom_ <= 1 ? room : room * zoom_;
    scroll_->setWidgetResizable(false);
    canvas_->resize(size);
    canvas_->update();
}

void LargeView::Walk(int by)
{
    ShowSlot(slot_ + by);
}

void LargeView::Turn(int quarterTurns)
{
    if (PageEntry* entry = Current())
        TurnPageBy(view_, *entry, quarterTurns);
    Refresh();
}

void LargeView::Delete()
{
    // DeletePage destroys the entry, so the pointer must not be used after it. When the last page
    // goes, the history's signal may already have closed the window.
    if (PageEntry* entry = Current())
        DeletePage(pages_, view_, *entry);
    // The page after it takes its slot; the last's place goes to the one before.
    if (isVisible())
        Refresh();
}

void LargeView::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is dropped so that its keys count as plain ones, and Shift is let through
    // because many keyboards need it for plus. Ctrl and Alt combinations go on to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        Walk(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        Walk(1);
        break;
    case Qt::Key_Home:
        ShowSlot(0);
        break;
    case Qt::Key_End:
        ShowSlot(pages_.PageCount() - 1);
        break;
    case Qt::Key_Plus:
    // The plus key without Shift on many keyboards.
    case Qt::Key_Equal:
        SetZoom(zoom_ * kZoomStep);
        break;
    case Qt::Key_Minus:
        SetZoom(zoom_ / kZoomStep);
        break;
    case Qt::Key_0:
    case Qt::Key_Asterisk:
        SetZoom(1);
        break;
    case Qt::Key_BracketLeft:
        Turn(-1);
        break;
    case Qt::Key_BracketRight:
        Turn(1);
        break;
    case Qt::Key_Delete:
        Delete();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool LargeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport()) {
        if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                const int steps = wheel->angleDelta().y();
                // One zoom step for each wheel event, however far the wheel turned.
                if (steps != 0)
                    SetZoom(steps > 0 ? zoom_ * kZoomStep : zoom_ / kZoomStep);
                // Swallowed, so the view does not scroll while it zooms; a wheel without Ctrl goes
                // on and scrolls.
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // The canvas is not resized by the scroll area, so it is refitted here. The event
            // still goes on to the base class.
            SetZoom(zoom_);
        }
    }
    return QWidget::eventFilter(watched, event);
}
