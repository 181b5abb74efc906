#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class PageList;
class QLabel;
class QPushButton;
class QScrollArea;
struct PageEntry;
struct PageView;

// A page shown large, as it will stand in the document (turned, on its paper), in a
// window of its own that fits the screen: zoom (Ctrl+wheel, + and -, "Fit"), the page
// before and after (the arrow keys, Page Up and Page Down), turning and deleting it
// through the same moves as the tiles, so each is in the history (Ctrl+Z), and Escape to
// close. The picture is decoded at the screen's size on a thread of its own; until it
// is there, the tile's thumbnail stands in, so the window never waits.
class LargeView : public QWidget {
    Q_OBJECT
public:
    LargeView(PageList& pages, const PageView& view, QWidget* parent);
    ~LargeView() override;

    // Shows the page of `entry`, opening the window where it is closed.
    void Open(const PageEntry& entry);
    // The slot of the page shown, from 0.
    int Slot() const { return slot_; }
    // The size of the pixels shown of the page: the thumbnail's until the larger
    // decoding has arrived.
    QSize ShownPixels() const { return shown_.size(); }
    // The zoom against the size that fits the window (1: fitted).
    double Zoom() const { return zoom_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    struct Mailbox;

    PageEntry* Current() const;
    void ShowSlot(int slot);
    void Refresh();
    void Decode(const PageEntry& entry);
    void Decoded(const QByteArray& key, const QImage& pixels);
    void SetZoom(double zoom);
    void Walk(int by);
    void Turn(int quarterTurns);
    void Delete();

    PageList& pages_;
    const PageView& view_;
    int slot_ = 0;
    double zoom_ = 1;
    QImage shown_; // the picture as decoded, before its turn
    QByteArray shownKey_; // which picture shown_ is
    QByteArray decodingKey_; // the picture being decoded, empty when none
    std::shared_ptr<Mailbox> mailbox_;
    QLabel* labelPage_ = nullptr;
    QPushButton* buttonPrevious_ = nullptr;
    QPushButton* buttonNext_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    Canvas* canvas_ = nullptr;
};
