#include "HelpWindow.h"
#include "ui_HelpWindow.h"

#include "CentreOnScreen.h"
#include "FitText.h"
#include "FooterLinks.h"
#include "ModulePath.h"
#include "ProgramIcon.h"
#include "ShellOpen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

HelpWindow* TheHelpWindow = nullptr;

namespace {

// A fixed frame that offers minimizing but not maximizing.
constexpr Qt::WindowFlags kHelpFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                       | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The gap between the notice and the maker link as drawn: 16 + 83 + 7 = 106.
constexpr int kNoticeToLink = 7;
constexpr double kSmallestTextSize = 6.0;

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::HelpWindow>())
{
    TheHelpWindow = this;
    ui->setupUi(this);
    setWindowFlags(kHelpFrame);
    setFixedSize(size());
    setWindowIcon(ProgramIcon());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // The text reads as part of the window, not as a field to fill in.
    QPalette memo = ui->MemoUsage->palette();
    memo.setColor(QPalette::Base, memo.color(QPalette::Button));
    ui->MemoUsage->setPalette(memo);

    SetUpTexts();
    connect(ui->LabelMakerSite, &platform::LinkLabel::clicked, this, &HelpWindow::MakerSiteClick);
    connect(ui->LabelLicence, &platform::LinkLabel::clicked, this, &HelpWindow::LicenceClick);
    connect(ui->ButtonClose, &QPushButton::clicked, this, &HelpWindow::CloseClick);
}

HelpWindow::~HelpWindow()
{
    if (TheHelpWindow == this)
        TheHelpWindow = nullptr;
}

void HelpWindow::SetUpTexts()
{
    // Labels take the width of their text, so no text is cut in a wider font, and the
    // maker link keeps its place right after the notice.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->adjustSize();
    ui->LabelMakerSite->move(ui->LabelFreeProgramOf->x() + ui->LabelFreeProgramOf->width() + kNoticeToLink,
                             ui->LabelMakerSite->y());
    // The usage text has no scroll bars, so all of it has to show.
    platform::ShrinkFontToFit(ui->MemoUsage, kSmallestTextSize);
}

void HelpWindow::ShowModal()
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    if (!placed_) {
        platform::CentreOnScreen(this, before);
        placed_ = true;
    }
    exec();
    // Hand the keyboard back to the window that had it, unless the user has gone on to
    // another one meanwhile.
    const QWidget* now = QApplication::activeWindow();
    if (before && (!now || now == this))
        before->activateWindow();
}

void HelpWindow::MakerSiteClick()
{
    platform::OpenAddress(QString::fromLatin1(links::kMakerSite));
}

void HelpWindow::LicenceClick()
{
    platform::OpenFile(platform::ProgramFilePath(QStringLiteral("License.txt")));
}

void HelpWindow::CloseClick()
{
    close();
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
