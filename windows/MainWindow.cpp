/*
 * Builds the main window around one list of pages and runs what the user does to it. Files
 * dropped, chosen or pasted all go through WMDropFiles, the tile buttons move or delete entries,
 * and saving hands the page sources and the chosen layout to SaveInWindow. The view struct carries
 * the widgets, history and helpers that the page functions share; the constructor fills it step by
 * step, so its order matters. Page layout, folders and window place are kept in QSettings between
 * runs. Closing asks first when there are pages the history does not count as saved.
 */
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ActionsMenu.h"
#include "Anchors.h"
#include "ArrangeTiles.h"
#include "CentreOnScreen.h"
#include "ErrorBox.h"
#include "FileNames.h"
#include "FocusRings.h"
#include "FolderPictures.h"
#include "FooterLinks.h"
#include "HelpWindow.h"
#include "Intake.h"
#include "LargeView.h"
#include "LastInput.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "PageMoves.h"
#include "PictureNameFilter.h"
#include "ProgramIcon.h"
#include "ProposedFileName.h"
#include "SaveInWindow.h"
#include "SearchableText.h"
#include "ShellOpen.h"
#include "ThumbnailsToCome.h"
#include "TileButton.h"
#include "TileDrag.h"
#include "TileKeys.h"
#include "TileMenu.h"
#include "TileTips.h"
#include "WheelHook.h"
#include "WindowPlace.h"
#include "WindowTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

// Set by the constructor; the destructor clears it only if it still points to the window being
// destroyed.
MainWindow* TheMainWindow = nullptr;

namespace {

// The outer frame the layout was drawn with: 808 x 617 outside, 792 x 581 inside.
constexpr int kClientWidth = 792;
constexpr int kMinimumClientHeight = 510;

// In the order of PageSizeChoiceTexts.
const Paper kPapers[] = {Paper::Picture, Paper::A4, Paper::A5, Paper::A3, Paper::Letter, Paper::Legal};
// In the order of OrientationChoiceTexts: PagesLayout and ShowPageLayout pair entry i with menu
// choice i, so both lists have to change together.
const SheetOrientation kOrientations[] = {SheetOrientation::AsPicture, SheetOrientation::Portrait,
                                          SheetOrientation::Landscape};

// Each call makes a new object on the same store. QSettings objects of one process share their
// data, so a value set through one is seen through the next.
QSettings Settings()
{
    return QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane"));
}

// Renaming a key loses what was stored under the old name, and the readers then fall back to their
// defaults.
const QString kPageSizeKey = QStringLiteral("PageSize");
const QString kMarginKey = QStringLiteral("PageMargin");
const QString kOrientationKey = QStringLiteral("PageOrientation");
const QString kEnlargeKey = QStringLiteral("EnlargeSmallPictures");
const QString kSaveFolderKey = QStringLiteral("SaveFolder");
const QString kOpenFolderKey = QStringLiteral("OpenFolder");
const QString kWindowPlaceKey = QStringLiteral("WindowPlace");
const QString kWindowHeightKey = QStringLiteral("WindowHeight");
const QString kWindowFrameKey = QStringLiteral("WindowFrame");
const QString kWindowScreensKey = QStringLiteral("WindowScreens");

// A folder remembered from an earlier run, while it is still there.
QString RememberedFolder(const QString& key)
{
    // Empty both when nothing was stored and when the folder is gone, so callers test for empty
    // and keep their own default.
    const QString folder = Settings().value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// A sheet of paper with the room within its margin shown, for the "Layout" button.
QIcon SheetIcon(const QPalette& palette)
{
    // Twice the pixels at a ratio of 2 make a 16 x 16 icon in logical units. The half coordinates
    // put the edges of the one-unit pen on whole pixels: the line at 3.5 covers 3 to 4.
    QPixmap sheet(QSize(16, 16) * 2);
    sheet.setDevicePixelRatio(2);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3.5, 1.5, 9, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.drawRect(QRectF(5.5, 3.5, 5, 9));
    // The painter has to let go of the pixmap before the icon is made from it.
    painter.end();
    return QIcon(sheet);
}

// The screens' areas without their panels, the main screen's first.
QList<QRect> AvailableAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The primary screen went in first, so it is skipped here and not listed twice.
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

// Uses the full geometry, not the area without panels, so a moved or resized panel does not make
// the screens count as different ones.
QString PresentScreens()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    return ScreensSignature(screens);
}

// The cast checks nothing: the sender has to be a TileButton with its Tag set, because Tag is
// dereferenced at once.
PageEntry& EntryOf(QObject* sender)
{
    return *static_cast<TileButton*>(sender)->Tag;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::MainWindow>())
{
    TheMainWindow = this;
    ui->setupUi(this);
    setFixedWidth(kClientWidth);
    setMinimumHeight(kMinimumClientHeight);
    setWindowIcon(ProgramIcon());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // The drop hint lives among the tiles, in the content of the tile area.
    ui->LabelDropHint->setParent(ui->ScrollBoxTiles->Content());
    ui->LabelDropHint->setGeometry(232, 184, 325, 33);
    // setParent hides the widget it moves, so the hint has to be shown again.
    ui->LabelDropHint->show();
    SetUpAddHint();

    // Replaces the whole struct, so members such as layout, tileKeys and labelPageCount have to be
    // set after this.
    view_ = PageView{ui->ScrollBoxTiles,
                     ui->LabelDropHint,
                     ui->ButtonSaveAsPdf,
                     this,
                     {},
                     &history_,
                     nullptr,
                     nullptr,
                     {},
                     {}};
    SetUpActions();
    // Makes pageSize_ and layoutButton_, which the place of the text choice, the tab order and the
    // layout callback below depend on.
    SetUpPageSize();
    // Beside "Page size", up to "Save as PDF".
    const int textX = pageSize_->geometry().right() + 6;
    text_ = new SearchableText(this, pages_, view_, textX, 452, ui->ButtonSaveAsPdf->x() - 4 - textX);
    setTabOrder(layoutButton_, text_->Choice());
    // Reads the controls at the moment of the call, so a choice made later counts without view_
    // being told.
    view_.layout = [this] { return PagesLayout(); };
    openFolder_ = QDir::homePath();
    RestoreFolders();
    view_.tileWatchers = {new TileDrag(pages_, view_, this), new TileMenu(pages_, view_, this),
                          new TileTips(pages_, view_, this)};
    view_.tileKeys = new TileKeys(pages_, view_, this);
    largeView_ = new LargeView(pages_, view_, this);
    view_.openLarge = [this](const PageEntry& entry) { largeView_->Open(entry); };
    view_.thumbnailsToCome = new ThumbnailsToCome(pages_, view_, this);
    // SetUpFooter and SetUpAnchors act on every label that is a direct child of the window. The
    // page count label is made after both, so it keeps the width of the save button and its own
    // right anchor.
    SetUpFooter();
    SetUpAnchors();
    SetUpPageCount();
    SetUpSavedNotice();
    ConnectButtons();
    SetUpSaveDialog();
    new platform::FocusRings(this);
    platform::WatchInput();
    new platform::WheelHook(this, [this](QWheelEvent* event) { FormMouseWheel(event); });
    FormCreate();
}

MainWindow::~MainWindow()
{
    // Its recognisers stop before the pages they read go.
    delete text_;
    if (TheMainWindow == this)
        TheMainWindow = nullptr;
}

void MainWindow::FormCreate()
{
    new platform::FileDropTarget(this, [this](const platform::DroppedItems& items) { WMDropFiles(items); });
}

void MainWindow::WMDropFiles(const platform::DroppedItems& items)
{
    // The pictures are decoded on every core meanwhile; each name still goes to
    // AddImage in turn, tiles and boxes in drop order on this thread.
    const int first = pages_.PageCount();
    adding_ = true;
    // Runs on every way out, exceptions included: closeEvent may close the window again, and the
    // history learns where the new pages begin. With 3 pages there before the drop it gets
    // Added(3).
    const auto recorded = qScopeGuard([this, first] {
        adding_ = false;
        history_.Added(first);
    });
    const OpenedItems opened = WithFoldersOpened(items);
    AddDroppedImages(pages_, view_, opened.names, this, opened.told, opened.toldBefore);
}

void MainWindow::AddPicturesClick()
{
    const QStringList chosen = platform::ChooseFilesToOpen(this, AddPicturesTitleText(),
                                                           {PictureNameFilter()}, openFolder_);
    // A cancelled choice leaves the stored folder as it was.
    if (!chosen.isEmpty())
        Settings().setValue(kOpenFolderKey, openFolder_);
    platform::DroppedItems items;
    for (const QString& path : chosen)
        items.append(QFile::encodeName(path));
    if (!items.isEmpty())
        WMDropFiles(items);
}

void MainWindow::PasteClick()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // Files are tried first, so a clipboard that holds both files and a picture adds the files and
    // not the picture.
    if (platform::CarriesFiles(*mime)) {
        WMDropFiles(platform::DroppedItemsOf(*mime));
        return;
    }
    if (!mime->hasImage())
        return;
    QString error;
    // Pages are added by path, so the picture has to become a file first. An empty path means that
    // the writing failed, and then the error is shown and no page is added.
    const QByteArray path = pasted_.Write(qvariant_cast<QImage>(mime->imageData()), &error);
    if (path.isEmpty())
        ShowError(error);
    else
        WMDropFiles({path});
}

void MainWindow::RestoreFolders()
{
    // Without a usable remembered folder, the home folder set by the constructor stays.
    if (const QString folder = RememberedFolder(kOpenFolderKey); !folder.isEmpty())
        openFolder_ = folder;
}

void MainWindow::SetUpPageSize()
{
    // In the free space of the bottom row, between "Clear all" and "Save as PDF".
    auto* label = new QLabel(PageSizeLabelText(), this);
    label->setObjectName(QStringLiteral("LabelPageSize"));
    label->adjustSize();
    pageSize_ = new QComboBox(this);
    pageSize_->setObjectName(QStringLiteral("ComboPageSize"));
    pageSize_->addItems(PageSizeChoiceTexts());
    // No wider than its choices need, leaving room beside it for "Text".
    pageSize_->setGeometry(312 + label->width() + 6, 452, std::clamp(pageSize_->sizeHint().width(), 96, 100),
                           25);
    // The menu's choices have to exist before ShowPageLayout below can tick them.
    SetUpLayoutButton();
    // Under "Page size:", in the free space beside the footer's links, so that the row
    // keeps its room for "Text". Room for the menu's arrow, which the hint leaves out.
    const int buttonWidth = layoutButton_->sizeHint().width()
                            + layoutButton_->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr,
                                                                  layoutButton_);
    layoutButton_->setGeometry(312, 481, buttonWidth, 23);
    // Centres the label on the combo box, which is 25 high: a label 15 high goes to 452 + 5 = 457.
    label->move(312, 452 + (25 - label->height()) / 2);
    label->setBuddy(pageSize_);
    const QSettings settings = Settings();
    // A missing or unknown name falls back to Paper::Picture.
    PageLayout remembered(
        PaperNamed(settings.value(kPageSizeKey).toString().toLatin1()).value_or(Paper::Picture));
    bool number = false;
    const double margin = settings.value(kMarginKey).toDouble(&number);
    if (number && margin >= 0 && margin <= kLargestMarginMm)
        remembered.marginMm = margin;
    remembered.orientation = SheetOrientationNamed(settings.value(kOrientationKey).toString().toLatin1())
                                 .value_or(SheetOrientation::AsPicture);
    remembered.enlarge = settings.value(kEnlargeKey, true).toBool();
    ShowPageLayout(remembered);
    // Follows the user's picks only: ShowPageLayout blocks this signal and sets the state of the
    // layout button itself.
    connect(pageSize_, &QComboBox::currentIndexChanged, this, [this] {
        layoutButton_->setEnabled(PagePaper() != Paper::Picture);
        RememberPageLayout();
    });
    setTabOrder(ui->ButtonHelp, pageSize_);
    setTabOrder(pageSize_, layoutButton_);
    using platform::Anchor;
    platform::SetAnchors(label, Anchor::Left | Anchor::Bottom);
    platform::SetAnchors(pageSize_, Anchor::Left | Anchor::Bottom);
    platform::SetAnchors(layoutButton_, Anchor::Left | Anchor::Bottom);
}

void MainWindow::SetUpLayoutButton()
{
    layoutButton_ = new QToolButton(this);
    layoutButton_->setObjectName(QStringLiteral("ButtonLayout"));
    layoutButton_->setText(LayoutButtonText());
    layoutButton_->setToolTip(LayoutTipText());
    layoutButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layoutButton_->setIcon(SheetIcon(palette()));
    layoutButton_->setPopupMode(QToolButton::InstantPopup);
    layoutButton_->setFocusPolicy(Qt::StrongFocus);
    auto* menu = new QMenu(layoutButton_);
    menu->setObjectName(QStringLiteral("MenuLayout"));
    // Makes a submenu whose group lets one choice be ticked at a time. The group's triggered
    // signal comes from the user's picks and not from setChecked, so ShowPageLayout can tick
    // choices without storing them.
    const auto radioGroup = [this, menu](const QString& title, const QString& name) {
        QMenu* choices = menu->addMenu(title);
        choices->setObjectName(name);
        auto* group = new QActionGroup(choices);
        connect(group, &QActionGroup::triggered, this, [this] { RememberPageLayout(); });
        return std::pair{choices, group};
    };
    const auto [margins, marginGroup] = radioGroup(MarginMenuText(), QStringLiteral("MenuMargin"));
    for (const int millimetres : kMarginChoicesMm) {
        QAction* choice = margins->addAction(MarginChoiceText(millimetres));
        choice->setCheckable(true);
        choice->setData(millimetres);
        marginGroup->addAction(choice);
        // Position i in this list has to match kMarginChoicesMm[i], since PagesLayout and
        // ShowPageLayout look the margin up by it.
        marginChoices_.append(choice);
    }
    const auto [orientations, orientationGroup] = radioGroup(OrientationMenuText(),
                                                             QStringLiteral("MenuOrientation"));
    const QStringList orientationTexts = OrientationChoiceTexts();
    for (int i = 0; i < orientationTexts.size(); ++i) {
        QAction* choice = orientations->addAction(orientationTexts[i]);
        choice->setCheckable(true);
        orientationGroup->addAction(choice);
        orientationChoices_.append(choice);
    }
    enlargeChoice_ = menu->addAction(EnlargeSmallPicturesText());
    enlargeChoice_->setObjectName(QStringLiteral("ActionEnlarge"));
    enlargeChoice_->setCheckable(true);
    // As with the groups, triggered leaves out changes made by setChecked.
    connect(enlargeChoice_, &QAction::triggered, this, [this] { RememberPageLayout(); });
    layoutButton_->setMenu(menu);
}

Paper MainWindow::PagePaper() const
{
    // currentIndex is -1 while nothing is chosen; the clamp turns that into entry 0,
    // Paper::Picture.
    return kPapers[std::clamp(pageSize_->currentIndex(), 0, static_cast<int>(std::size(kPapers)) - 1)];
}

// Reads the layout back from the controls, which hold all of it except a margin without a menu
// choice; that one is kept in marginMm_.
PageLayout MainWindow::PagesLayout() const
{
    PageLayout layout(PagePaper());
    // Stands unless a ticked choice replaces it in the loop below.
    layout.marginMm = marginMm_;
    for (int i = 0; i < marginChoices_.size(); ++i) {
        if (marginChoices_[i]->isChecked())
            layout.marginMm = kMarginChoicesMm[i];
    }
    for (int i = 0; i < orientationChoices_.size(); ++i) {
        if (orientationChoices_[i]->isChecked())
            layout.orientation = kOrientations[i];
    }
    layout.enlarge = enlargeChoice_->isChecked();
    return layout;
}

void MainWindow::ShowPageLayout(const PageLayout& layout)
{
    // Shown, not remembered: what the command line asks for holds for this run.
    const QSignalBlocker blocked(pageSize_);
    for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
        if (layout.paper == kPapers[i])
            pageSize_->setCurrentIndex(i);
    }
    // A margin the menu does not offer (from the command line) holds while none is picked.
    marginMm_ = layout.marginMm;
    // The comparison is exact, so a margin that equals no choice leaves all of them unticked.
    for (int i = 0; i < marginChoices_.size(); ++i)
        marginChoices_[i]->setChecked(kMarginChoicesMm[i] == layout.marginMm);
    for (int i = 0; i < orientationChoices_.size(); ++i)
        orientationChoices_[i]->setChecked(kOrientations[i] == layout.orientation);
    enlargeChoice_->setChecked(layout.enlarge);
    layoutButton_->setEnabled(layout.paper != Paper::Picture);
}

void MainWindow::RememberPageLayout()
{
    // Stores the whole layout, not just the choice that changed. Values that ShowPageLayout only
    // showed are therefore stored too as soon as the user changes any one of them.
    const PageLayout layout = PagesLayout();
    marginMm_ = layout.marginMm;
    QSettings settings = Settings();
    settings.setValue(kPageSizeKey, QString::fromLatin1(NameOfPaper(layout.paper)));
    settings.setValue(kMarginKey, layout.marginMm);
    settings.setValue(kOrientationKey, QString::fromLatin1(NameOfSheetOrientation(layout.orientation)));
    settings.setValue(kEnlargeKey, layout.enlarge);
}

void MainWindow::SetUpActions()
{
    const auto action = [this](const QString& text, QKeySequence keys, void (MainWindow::*handler)()) {
        auto* made = new QAction(text, this);
        made->setShortcut(keys);
        connect(made, &QAction::triggered, this, handler);
        // A shortcut works only once its action belongs to a widget, here the window itself.
        addAction(made);
        return made;
    };
    QAction* add = action(AddPicturesEntryText(), QKeySequence(Qt::CTRL | Qt::Key_O),
                          &MainWindow::AddPicturesClick);
    QAction* paste = action(PasteEntryText(), QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::PasteClick);
    // Offered while the clipboard holds files or a picture.
    const auto pasteable = [paste] {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        paste->setEnabled(mime && (platform::CarriesFiles(*mime) || mime->hasImage()));
    };
    // dataChanged tells of changes only, so the state at start-up has to be asked for here.
    pasteable();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, paste, pasteable);
    // The buttons' keys; each does what its button does, and only while it is enabled.
    QAction* save = action(ui->ButtonSaveAsPdf->text(), QKeySequence(Qt::CTRL | Qt::Key_S),
                           &MainWindow::SaveAsPdfClick);
    save->setObjectName(QStringLiteral("ActionSaveAsPdf"));
    save->setEnabled(ui->ButtonSaveAsPdf->isEnabled());
    // eventFilter passes the button's enabled state on to the action, so Ctrl+S cannot start a
    // save while the button is disabled.
    ui->ButtonSaveAsPdf->installEventFilter(this);
    saveAction_ = save;
    action(ui->ButtonExit->text(), QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::ExitClick);
    action(ui->ButtonHelp->text(), QKeySequence(Qt::Key_F1), &MainWindow::HelpClick);
    addActions(history_.Actions());
    // Right on the tile area's free space; a tile has its own menu.
    new platform::ActionsMenu(
        ui->ScrollBoxTiles->viewport(),
        [this, add, paste, pasteable] {
            // Asks the clipboard again whenever the menu's entries are fetched, so the paste entry
            // does not rest on dataChanged alone.
            pasteable();
            return QList<QAction*>{history_.Actions().value(0), history_.Actions().value(1), nullptr, add,
                                   paste};
        },
        QStringLiteral("AreaMenu"));
}

void MainWindow::SetUpPageCount()
{
    // Under "Save as PDF", what it would save.
    auto* count = new QLabel(this);
    count->setObjectName(QStringLiteral("LabelPageCount"));
    const QRect save = ui->ButtonSaveAsPdf->geometry();
    // QRect's bottom is y + height - 1, so adding 3 leaves two free rows between the button and
    // the label.
    count->setGeometry(save.x(), save.bottom() + 3, save.width(), count->fontMetrics().height() + 2);
    count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::SetAnchors(count, platform::Anchor::Right | platform::Anchor::Bottom);
    view_.labelPageCount = count;
}

void MainWindow::SetUpSavedNotice()
{
    // Over the foot of the tile area, until it is closed or the pages change.
    auto* notice = new QFrame(this);
    notice->setObjectName(QStringLiteral("FrameSavedNotice"));
    notice->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::Window, QColor(0xe6, 0xf2, 0xe6));
    palette.setColor(QPalette::WindowText, Qt::black);
    notice->setPalette(palette);
    notice->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(8, 3, 3, 3);
    auto* text = new QLabel(notice);
    text->setObjectName(QStringLiteral("LabelSavedNotice"));
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 1);
    // Only the captions are used here. What the first two buttons do depends on the saved file, so
    // ShowSavedNotice connects them after each save.
    for (const platform::BoxAction& none :
         {platform::BoxAction{OpenDocumentText(), {}}, platform::BoxAction{ShowInFolderText(), {}},
          platform::BoxAction{CloseNoticeText(), {}}}) {
        auto* button = new QPushButton(none.text, notice);
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // The children come in the order they were made, so 0, 1 and 2 are the buttons for opening,
    // showing in the folder and closing. A button added between them would shift the names and the
    // close connection.
    const QList<QPushButton*> buttons = notice->findChildren<QPushButton*>();
    buttons[0]->setObjectName(QStringLiteral("ButtonOpenDocument"));
    buttons[1]->setObjectName(QStringLiteral("ButtonShowInFolder"));
    buttons[2]->setObjectName(QStringLiteral("ButtonCloseNotice"));
    connect(buttons[2], &QPushButton::clicked, notice, &QWidget::hide);
    const QRect area = ui->ScrollBoxTiles->geometry();
    constexpr int kHeight = 34;
    // An area 760 wide gives a notice 728 wide, 8 from the left edge and 24 from the right.
    notice->setGeometry(area.x() + 8, area.bottom() - kHeight - 8, area.width() - 16 - 16, kHeight);
    platform::SetAnchors(notice, platform::Anchor::Left | platform::Anchor::Right | platform::Anchor::Bottom);
    notice->hide();
    // The index of the undo stack changes with each step done, undone or redone, and from then on
    // the notice may no longer describe the pages.
    connect(&history_.Stack(), &QUndoStack::indexChanged, notice, &QWidget::hide);
    savedNotice_ = notice;
}

void MainWindow::ShowSavedNotice(int count, const QByteArray& target)
{
    savedNotice_->findChild<QLabel*>(QStringLiteral("LabelSavedNotice"))
        ->setText(SavedPagesText(count, QFile::decodeName(FileNameOf(target))));
    // At least two actions are needed, in the order of the names below, because the loop pairs
    // them by index.
    const QList<platform::BoxAction> actions = SavedDocumentActions(target);
    const char* names[] = {"ButtonOpenDocument", "ButtonShowInFolder"};
    for (int i = 0; i < 2; ++i) {
        auto* button = savedNotice_->findChild<QPushButton*>(QLatin1String(names[i]));
        // Drops the connection made for the previous save; without this, one click would act on
        // the earlier document as well as on the new one.
        button->disconnect(this);
        connect(button, &QPushButton::clicked, this, actions[i].act);
    }
    savedNotice_->show();
    // The notice overlaps the tile area, which is its sibling, so it has to be on top to be seen
    // and clicked.
    savedNotice_->raise();
}

void MainWindow::SetUpAddHint()
{
    // Below the drop hint, the other ways in; it comes and goes with the drop hint.
    auto* hint = new QLabel(AddHintText(), ui->ScrollBoxTiles->Content());
    hint->setObjectName(QStringLiteral("LabelAddHint"));
    QFont font = ui->LabelDropHint->font();
    font.setPointSize(11);
    hint->setFont(font);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    const QRect drop = ui->LabelDropHint->geometry();
    constexpr int kWidth = 560;
    // The drop hint at 232, 184 with 325 x 33 has its centre at x 394 and its bottom at 216, so
    // this label starts at 114, 224. Its height follows from the wrapped text at that width.
    hint->setGeometry(drop.center().x() - kWidth / 2, drop.bottom() + 8, kWidth,
                      hint->heightForWidth(kWidth));
    // The drop hint does not count as visible before the window is shown. Its Show event then
    // reaches eventFilter, which shows this label as well.
    hint->setVisible(ui->LabelDropHint->isVisible());
    addHint_ = hint;
    // Installed after addHint_ is set, since eventFilter uses that pointer on the first Show or
    // Hide.
    ui->LabelDropHint->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show;
    const bool hidden = event->type() == QEvent::Hide;
    // One of the two flags is true here, so shown alone gives the new state: true after Show,
    // false after Hide.
    if (watched == ui->LabelDropHint && (shown || hidden))
        addHint_->setVisible(shown);
    if (watched == ui->ButtonSaveAsPdf && event->type() == QEvent::EnabledChange)
        saveAction_->setEnabled(ui->ButtonSaveAsPdf->isEnabled());
    // The filter only listens: the event still goes on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::SetUpAnchors()
{
    using platform::Anchor;
    const platform::Anchors leftBottom = Anchor::Left | Anchor::Bottom;
    platform::SetAnchors(ui->ShapeFooterLine, leftBottom | Anchor::Right);
    platform::SetAnchors(ui->ScrollBoxTiles, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    platform::SetAnchors(ui->ButtonSaveAsPdf, Anchor::Right | Anchor::Bottom);
    for (QWidget* control : {static_cast<QWidget*>(ui->ButtonExit), static_cast<QWidget*>(ui->ButtonClearAll),
                             static_cast<QWidget*>(ui->ButtonHelp)})
        platform::SetAnchors(control, leftBottom);
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        platform::SetAnchors(label, leftBottom);
}

void MainWindow::SetUpFooter()
{
    // Labels take the width of their text; each product note follows its link.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->adjustSize();
    const std::pair<QLabel*, QLabel*> rows[] = {{ui->LabelUserGuide, ui->LabelUserGuideNote},
                                                {ui->LabelDownloads, ui->LabelDownloadsNote},
                                                {ui->LabelSourceCode, ui->LabelSourceCodeNote},
                                                {ui->LabelReportProblem, ui->LabelReportProblemNote}};
    // Has to follow adjustSize, since each note is placed by the final width of its link: a link
    // at x 20 that is 60 wide puts its note at 84.
    for (const auto& [link, note] : rows)
        note->move(link->x() + link->width() + 4, link->y());

    const std::pair<platform::LinkLabel*, const char*> targets[] = {
        {ui->LabelUserGuide, links::kUserGuide},         {ui->LabelDownloads, links::kReleases},
        {ui->LabelSourceCode, links::kSourceCode},       {ui->LabelReportProblem, links::kReportProblem},
        {ui->LabelImageMagick, links::kImageMagickSite}, {ui->LabelMakerSite, links::kMakerSite}};
    for (const auto& [link, address] : targets) {
        // Copies the pointer, not the loop's variable; it leads to a constant that lives as long
        // as the program, so later clicks can still use it.
        connect(link, &platform::LinkLabel::clicked, this,
                [address] { platform::OpenAddress(QString::fromLatin1(address)); });
    }
}

void MainWindow::ConnectButtons()
{
    connect(ui->ButtonSaveAsPdf, &QPushButton::clicked, this, &MainWindow::SaveAsPdfClick);
    connect(ui->ButtonExit, &QPushButton::clicked, this, &MainWindow::ExitClick);
    connect(ui->ButtonClearAll, &QPushButton::clicked, this, &MainWindow::ClearAllClick);
    connect(ui->ButtonHelp, &QPushButton::clicked, this, &MainWindow::HelpClick);
}

void MainWindow::SetUpSaveDialog()
{
    using Option = platform::SaveDialog::Option;
    SaveDialog.defaultExt = QStringLiteral(".pdf");
    SaveDialog.filter = PdfFilesFilterText();
    SaveDialog.initialDir = QStringLiteral("%HOMEPATH%");
    SaveDialog.options = Option::OverwritePrompt | Option::HideReadOnly | Option::EnableSizing;
    // The folder the last document went to, proposed again.
    if (const QString folder = RememberedFolder(kSaveFolderKey); !folder.isEmpty())
        SaveDialog.initialDir = folder;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can get this event again, for instance after being hidden, and must then stay where
    // the user has put it.
    if (placed_)
        return;
    placed_ = true;
    // Where the window was left, as long as the same screens still show all of it; else
    // centred, never taller than the screen. The place is the client area's: the frame
    // is not there yet to be placed by.
    const QSettings settings = Settings();
    std::optional<WindowPlace> remembered;
    if (settings.contains(kWindowPlaceKey)) {
        WindowPlace place;
        place.client = settings.value(kWindowPlaceKey).toPoint();
        place.height = settings.value(kWindowHeightKey).toInt();
        // The width is fixed, so only the corner and the height were stored.
        const QRect client(place.client, QSize(width(), place.height));
        const QRect frame = settings.value(kWindowFrameKey).toRect();
        // A missing frame reads as a null rectangle, which contains nothing, so the margins stay
        // at their default. A frame top of 100 and a client top of 131 give a top margin of 31.
        if (frame.contains(client))
            place.frame = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(), frame.bottom() - client.bottom());
        // A place kept before the screens were noted is taken as left on these.
        place.screens = settings.value(kWindowScreensKey, PresentScreens()).toString();
        remembered = place;
    }
    const WindowOpening opening = PlaceToOpen(remembered, AvailableAreas(), PresentScreens(), width(),
                                              height(), minimumHeight());
    if (opening.client) {
        setGeometry(QRect(*opening.client, QSize(width(), opening.height)));
        return;
    }
    // The new height comes first, because centring depends on the size of the window.
    resize(width(), opening.height);
    platform::CentreOnScreenByFrame(this);
}

// The keyboard focus follows the page: on the same button of its tile after a move, on
// the same button of the next tile after a deletion.
void MainWindow::UpClick(QObject* sender)
{
    MovePageEarlier(pages_, view_, EntryOf(sender));
}

void MainWindow::DownClick(QObject* sender)
{
    MovePageLater(pages_, view_, EntryOf(sender));
}

void MainWindow::DelClick(QObject* sender)
{
    DeletePage(pages_, view_, EntryOf(sender));
}

void MainWindow::SaveAsPdfClick()
{
    // A name is proposed only while the dialog holds none, so a name from an earlier save is
    // offered again.
    if (SaveDialog.fileName.isEmpty())
        SaveDialog.fileName = ProposedFileName(QDate::currentDate());
    if (!SaveDialog.Execute(this))
        return;
    // Stored as soon as the dialog is confirmed, so the folder is remembered even if the save then
    // fails.
    Settings().setValue(kSaveFolderKey, QFileInfo(SaveDialog.fileName).absolutePath());
    const QByteArray target = QFile::encodeName(SaveDialog.fileName);
    // Taken before the save, together with the sources, so the notice gives the number of pages
    // that were handed over.
    const int count = pages_.PageCount();
    QList<QByteArray> leftOut;
    // The notice of an earlier save goes before this one starts, so it does not stay up if this
    // save fails.
    savedNotice_->hide();
    // Returning here skips MarkSaved, so closing the window still asks about pages that were not
    // saved.
    if (!SaveInWindow(this, pages_.Sources(), target, PagesLayout(), &leftOut, text_->Recognition()))
        return;
    // Comes before the notice is shown, because a change of the history's index would hide it.
    history_.MarkSaved();
    // A save that left pages out has said so in its warning.
    if (leftOut.isEmpty())
        ShowSavedNotice(count, target);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A drop still being added has pages the history does not hold yet.
    if (adding_) {
        event->ignore();
        return;
    }
    const int count = pages_.PageCount();
    // The tests stop at the first that is true, so the question appears only when there are pages,
    // the history is not saved and CloseWithoutAsking is not at work.
    if (count == 0 || history_.Saved() || !askBeforeClosing_
        || platform::AskYesNo(this, DiscardPagesText(count), windowTitle(), QMessageBox::Question)) {
        QSettings settings = Settings();
        // geometry is the client area and frameGeometry includes the title bar and borders;
        // showEvent works out the frame's margins from the difference. Nothing is written when the
        // user decides to stay.
        settings.setValue(kWindowPlaceKey, geometry().topLeft());
        settings.setValue(kWindowHeightKey, height());
        settings.setValue(kWindowFrameKey, frameGeometry());
        settings.setValue(kWindowScreensKey, PresentScreens());
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::ExitClick()
{
    close();
}

bool MainWindow::CloseWithoutAsking()
{
    // close runs closeEvent before it returns, so the flag is down for this one call only. The
    // result can still be false, since closeEvent refuses while a drop is being added.
    askBeforeClosing_ = false;
    const bool closed = close();
    askBeforeClosing_ = true;
    return closed;
}

void MainWindow::ClearAllClick()
{
    ClearPages(pages_, view_);
}

void MainWindow::HelpClick()
{
    // The help window has to exist by now: the pointer is null before it is built and after it is
    // destroyed.
    TheHelpWindow->ShowModal();
}

void MainWindow::FormMouseWheel(QWheelEvent* event)
{
    platform::AutoScrollBox* area = ui->ScrollBoxTiles;
    // With Alt held Qt hands the wheel's turn over as a horizontal one; it scrolls the same.
    const QPoint delta = event->angleDelta();
    const int turn = (event->modifiers() & Qt::AltModifier) && delta.y() == 0 ? delta.x() : delta.y();
    // A usual wheel notch counts 120, so from position 300 one notch away from the user leads to
    // 180.
    int p = area->ScrollPos() - turn;
    // The furthest position that still fills the area. With a range of 400 and a height of 450 it
    // is -50, so the check against 0 has to come last; the other way round p would stay at -50.
    const int m = area->Range() - area->height();
    if (p > m)
        p = m;
    if (p < 0)
        p = 0;
    area->SetPosition(p);
}
