#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace platform {

namespace {

// A modal dialog the owner has open, such as the progress of long work, owns the box in
// its turn: two modal windows side by side over one owner leave the keyboard focus to
// chance between them and the owner, and the box would come up without it.
QWidget* TopModalOf(QWidget* owner)
{
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* up = modal; owner && up; up = up->parentWidget()) {
        if (up == owner)
            return modal;
    }
    return owner;
}

// Shows the box modally over `over`; afterwards the dialog it stood over takes the keys
// back, so Escape cancels the work again.
int RunBox(QMessageBox& box, QWidget* owner, QWidget* over)
{
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    const int answer = box.exec();
    if (over != owner)
        over->activateWindow();
    return answer;
}

} // namespace

void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    QWidget* const over = TopModalOf(owner);
    QMessageBox box(icon, caption, text, QMessageBox::Ok, over);
    RunBox(box, owner, over);
}

void ShowMessageBoxWithActions(QWidget* owner, const QString& text, const QString& caption,
                               QMessageBox::Icon icon, const QList<BoxAction>& actions)
{
    QWidget* const over = TopModalOf(owner);
    QMessageBox box(icon, caption, text, QMessageBox::Ok, over);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    QList<QAbstractButton*> buttons;
    buttons.reserve(actions.size());
    for (const BoxAction& action : actions)
        buttons.append(static_cast<QAbstractButton*>(box.addButton(action.text, QMessageBox::ActionRole)));
    RunBox(box, owner, over);
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    if (chosen >= 0)
        actions[chosen].act();
}

bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    QWidget* const over = TopModalOf(owner);
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, over);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return RunBox(box, owner, over) == QMessageBox::Yes;
}

} // namespace platform
