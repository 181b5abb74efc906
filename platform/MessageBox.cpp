#include "MessageBox.h"

#include <QApplication>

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

} // namespace

void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                    QMessageBox::Icon icon)
{
    QWidget* const over = TopModalOf(owner);
    QMessageBox box(icon, caption, text, QMessageBox::Ok, over);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    // The dialog it stood over takes the keys back, so Escape cancels the work again.
    if (over != owner)
        over->activateWindow();
}

bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon)
{
    owner = TopModalOf(owner);
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

} // namespace platform
