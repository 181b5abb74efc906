#include "ShownMainWindow.h"

#include "ErrorBox.h"
#include "HelpWindow.h"
#include "MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWidget>

ShownMainWindow::ShownMainWindow()
{
    // The window remembers what the user chose; a test's windows keep that to their own
    // process, away from the user's settings and from tests running beside them. Qt takes
    // the settings' folder once, at the first QSettings, so it is taken here.
    static const QTemporaryDir settingsFolder;
    static const bool taken = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
        return !QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane")).fileName().isEmpty();
    }();
    Q_UNUSED(taken);
}

ShownMainWindow::~ShownMainWindow()
{
    reset();
}

bool ShownMainWindow::Show(const QString& objectName, int height, Remembered remembered)
{
    reset();
    // Each window starts as in a first run, unless it is the next run of one before.
    if (remembered == Remembered::Nothing)
        QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane")).clear();
    main_ = std::make_unique<MainWindow>();
    if (!objectName.isEmpty())
        main_->setObjectName(objectName);
    SetErrorBoxOwner(main_.get());
    help_ = std::make_unique<HelpWindow>(main_.get());
    if (height > 0)
        main_->resize(main_->width(), height);
    main_->show();
    return QTest::qWaitForWindowExposed(main_.get());
}

bool ShownMainWindow::Activate() const
{
    if (!main_)
        return false;
    main_->activateWindow();
    return QTest::qWaitForWindowActive(main_.get());
}

void ShownMainWindow::reset()
{
    if (!main_)
        return;
    SetErrorBoxOwner(nullptr);
    help_.reset();
    main_.reset();
}

QList<SeenModal> ShownMainWindow::Click(const QString& buttonName, QList<ModalAnswer> answers) const
{
    auto* button = main_ ? main_->findChild<QPushButton*>(buttonName) : nullptr;
    if (!button) {
        qWarning("the main window has no button %s", qPrintable(buttonName));
        return {};
    }
    return AnswerModalsDuring([button] { QTest::mouseClick(button, Qt::LeftButton); }, std::move(answers));
}

QString ToolTipShownOver(QWidget* control)
{
    QToolTip::hideText();
    const QPoint middle = control->rect().center();
    // Sent as the application sends it: an ignored one goes on to the parent.
    QHelpEvent asked(QEvent::ToolTip, middle, control->mapToGlobal(middle));
    QApplication::sendEvent(control, &asked);
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000))
        return {};
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}
