#include "Unit2_en.h"
#include "ui_Unit2_en.h"

#include "CentreOnScreen.h"
#include "FitText.h"
#include "FooterLinks.h"
#include "ModulePath.h"
#include "ProgramIcon.h"
#include "ShellOpen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

TForm2* Form2 = nullptr;

namespace {

// A fixed frame that offers minimizing but not maximizing.
constexpr Qt::WindowFlags kHelpFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                       | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The gap between the notice and the maker link as drawn: 16 + 83 + 7 = 106.
constexpr int kNoticeToLink = 7;
constexpr double kSmallestTextSize = 6.0;

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    Form2 = this;
    ui->setupUi(this);
    setWindowFlags(kHelpFrame);
    setFixedSize(size());
    setWindowIcon(ProgramIcon());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // The text reads as part of the window, not as a field to fill in.
    QPalette memo = ui->Memo1->palette();
    memo.setColor(QPalette::Base, memo.color(QPalette::Button));
    ui->Memo1->setPalette(memo);

    SetUpTexts();
    connect(ui->Label11, &platform::LinkLabel::clicked, this, &TForm2::Label11Click);
    connect(ui->Label10, &platform::LinkLabel::clicked, this, &TForm2::Label10Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::SetUpTexts()
{
    // Labels take the width of their text, so no text is cut in a wider font, and the
    // maker link keeps its place right after the notice.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->adjustSize();
    ui->Label11->move(ui->Label9->x() + ui->Label9->width() + kNoticeToLink, ui->Label11->y());
    // The usage text has no scroll bars, so all of it has to show.
    platform::ShrinkFontToFit(ui->Memo1, kSmallestTextSize);
}

void TForm2::ShowModal()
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

void TForm2::Label11Click()
{
    platform::OpenAddress(QString::fromLatin1(links::kMakerSite));
}

void TForm2::Label10Click()
{
    platform::OpenFile(platform::ProgramFilePath(QStringLiteral("License.txt")));
}

void TForm2::Button1Click()
{
    close();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
