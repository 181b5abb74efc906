#pragma once

#include "FileDropTarget.h"
#include "PageHistory.h"
#include "PageList.h"
#include "PageView.h"
#include "PaperSize.h"
#include "PastedPictures.h"
#include "SaveDialog.h"

#include <QWidget>

#include <memory>

namespace Ui {
class MainWindow;
} // namespace Ui
class QCloseEvent;
class QAction;
class QComboBox;
class QLabel;
class QToolButton;
class LargeView;
class SearchableText;
class QWheelEvent;

// The main window: the tile area with the drop hint, the four buttons and the footer.
// Closing it ends the program.
class MainWindow : public QWidget, public TileClickHandler {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The tile buttons' handlers; the sender is the clicked tile button.
    void UpClick(QObject* sender) override;
    void DownClick(QObject* sender) override;
    void DelClick(QObject* sender) override;

    void SaveAsPdfClick();
    void ExitClick();
    // Closes the window as Exit does, but without asking about pages not saved: the
    // program is being ended from outside (a kill, a logout's signal). False while a
    // drop's pictures are still being added.
    bool CloseWithoutAsking();
    void ClearAllClick();
    void HelpClick();
    void FormMouseWheel(QWheelEvent* event);

    // The file-drop handler: every dropped item, in order, to AddImage; a folder gives
    // the pictures in it.
    void WMDropFiles(const platform::DroppedItems& items);
    // "Add pictures..." (Ctrl+O): the files chosen in a file dialog, added as a drop.
    void AddPicturesClick();
    // Ctrl+V: files copied in a file manager, added as a drop, or a picture, as a PNG page.
    void PasteClick();

    const PageList& Pages() const { return pages_; }
    // The paper "Save as PDF" puts the pages on, as the "Page size" box shows it.
    Paper PagePaper() const;
    // The paper and the choices of the "Layout" button beside it.
    PageLayout PagesLayout() const;
    // Shows the layout in the page size and the "Layout" menu without remembering it.
    void ShowPageLayout(const PageLayout& layout);
    PageHistory& History() { return history_; }
    // The page shown large, in a window of its own (hidden until a page is opened).
    LargeView* PageLargeView() const { return largeView_; }

    // Asks where "Save as PDF" writes; its FileName is the last name proposed or chosen.
    platform::SaveDialog SaveDialog;

protected:
    // The first showing puts the window where the last run left it, or centres it.
    void showEvent(QShowEvent* event) override;
    // The add hint follows the drop hint; Ctrl+S follows "Save as PDF".
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Leaving with pages not saved as they stand asks first; "No" stays. Leaving
    // remembers the window's size and place.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void SetUpAnchors();
    void SetUpFooter();
    void ConnectButtons();
    void SetUpSaveDialog();
    void SetUpActions();
    void SetUpPageSize();
    void SetUpLayoutButton();
    void RememberPageLayout();
    // The folders of the dialogs as the last run left them.
    void RestoreFolders();
    void SetUpAddHint();
    void SetUpPageCount();
    void SetUpSavedNotice();
    // "Saved 12 pages to album.pdf", with "Open" and "Show in folder".
    void ShowSavedNotice(int count, const QByteArray& target);

    std::unique_ptr<Ui::MainWindow> ui;
    PageList pages_;
    PageView view_;
    PageHistory history_{pages_, view_};
    PastedPictures pasted_;
    QString openFolder_;
    QComboBox* pageSize_ = nullptr;
    QToolButton* layoutButton_ = nullptr;
    LargeView* largeView_ = nullptr;
    QList<QAction*> marginChoices_;
    QList<QAction*> orientationChoices_;
    QAction* enlargeChoice_ = nullptr;
    double marginMm_ = 10; // as the menu shows it, or one it does not offer
    QLabel* addHint_ = nullptr;
    QAction* saveAction_ = nullptr;
    QWidget* savedNotice_ = nullptr;
    SearchableText* text_ = nullptr; // the "Text" choice and the pages' text
    bool placed_ = false;
    bool adding_ = false; // while a drop's pictures are being added
    bool askBeforeClosing_ = true;
};

// The one main window, set while it is being built.
extern MainWindow* TheMainWindow;
