/*
 * Answers the modal windows that come up while an action runs, through their own buttons. A 10 ms
 * timer finds the active modal widget and queues its handling, which describes the window first
 * and answers it afterwards, so the record shows it as it stood before the answer. Answers are
 * closures that return false for a window they do not fit. The action has to run an event loop, as
 * a dialog's exec does, for the timer to fire at all.
 */
#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

void DescribeFileDialog(QFileDialog* dialog, SeenModal& seen)
{
    seen.kind = QStringLiteral("file dialog");
    // The field is looked up by its object name; where the dialog has no such child, text stays
    // empty.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.text = edit->text();
    seen.folder = dialog->directory().absolutePath();
    seen.nameFilters = dialog->nameFilters();
    seen.selectedNameFilter = dialog->selectedNameFilter();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    // Equal minimum and maximum sizes mean a fixed size, which a size grip alone would not reveal.
    seen.resizable = dialog->isSizeGripEnabled() && dialog->minimumSize() != dialog->maximumSize();
}

void DescribeMessageBox(QMessageBox* box, SeenModal& seen)
{
    seen.kind = QStringLiteral("message box");
    seen.text = box->text();
    seen.details = box->detailedText();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove(u'&');
}

// Null for a window that is no file dialog, or has no such button; the answers take null as not
// fitting.
QPushButton* DialogButton(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* box = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
    return box ? box->button(which) : nullptr;
}

void Close(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// Hands every modal window that comes up while `action` runs, once each time it comes
// up, to `handle`, from the event loop; `handle` records what it takes on.
void WatchModalsDuring(const std::function<void()>& action, const std::function<void(QWidget*)>& handle)
{
    // Windows still being handled; each is handled once per coming up.
    const auto busy = std::make_shared<QList<QPointer<QWidget>>>();
    // Local to this call, so the watching stops when the action returns. It also fires inside the
    // nested loops the action starts.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [busy, handle] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        // Progress asks nothing; a test that means to cancel presses its button itself.
        if (!modal || !modal->isVisible() || busy->contains(modal) || qobject_cast<QProgressDialog*>(modal))
            return;
        // Marked before the handling runs: a later tick would otherwise queue a second one for the
        // same window.
        busy->append(modal);
        // Queued, so that a window this answer brings up finds the watcher free to fire.
        QTimer::singleShot(0, modal, [busy, modal, handle] {
            // A click in here may run a nested event loop for a further window; this one stays
            // busy until handle returns, and if still open it is then taken up anew. If it was
            // destroyed meanwhile, modal and its entry in the list are both null, so removeAll
            // still finds it.
            handle(modal);
            busy->removeAll(modal);
        });
    });
    watcher.start();
    action();
}

} // namespace

SeenModal Describe(QWidget* modal)
{
    SeenModal seen;
    seen.caption = modal->windowTitle();
    if (QWidget* owner = modal->parentWidget())
        seen.ownerName = owner->window()->objectName();
    // Each step goes to the owner's top-level window and then to that window's parent, so widgets
    // in between add no entry.
    for (QWidget* owner = modal->parentWidget(); owner; owner = owner->window()->parentWidget())
        seen.ownerWindows.append(owner->window()->objectName());
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        DescribeFileDialog(dialog, seen);
    else if (auto* box = qobject_cast<QMessageBox*>(modal))
        DescribeMessageBox(box, seen);
    else
        seen.kind = QString::fromLatin1(modal->metaObject()->className());
    return seen;
}

ModalAnswer SaveAs(const QString& name)
{
    return [name](QWidget* modal) {
        QPushButton* save = DialogButton(modal, QDialogButtonBox::Save);
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!save || !edit)
            return false;
        if (!name.isEmpty()) {
            edit->clear();
            QTest::keyClicks(edit, name);
        }
        save->click();
        return true;
    };
}

ModalAnswer CancelDialog()
{
    return [](QWidget* modal) {
        QPushButton* cancel = DialogButton(modal, QDialogButtonBox::Cancel);
        if (!cancel)
            return false;
        cancel->click();
        return true;
    };
}

ModalAnswer Press(QMessageBox::StandardButton button)
{
    return [button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QAbstractButton* pressed = box ? box->button(button) : nullptr;
        if (!pressed)
            return false;
        pressed->click();
        return true;
    };
}

QList<SeenModal> AnswerModalsDuring(const std::function<void()>& action, QList<ModalAnswer> answers)
{
    // Shared with answers still queued, should one outlive this call.
    struct State {
        QList<SeenModal> seen;
        QList<ModalAnswer> answers;
    };
    const auto state = std::make_shared<State>();
    state->answers = std::move(answers);
    WatchModalsDuring(action, [state](QWidget* modal) {
        state->seen << Describe(modal);
        // An index, not a reference: an answer that brings up another window re-enters this
        // handler and appends to seen. With a file dialog at 0 and its overwrite question at 1,
        // the dialog's result must still go to 0.
        const qsizetype index = state->seen.size() - 1;
        const ModalAnswer answer = state->answers.isEmpty() ? ModalAnswer() : state->answers.takeFirst();
        // The answer may destroy the window, so its pointer is checked again before closing.
        const QPointer<QWidget> alive(modal);
        const bool answered = answer && answer(modal);
        state->seen[index].answered = answered;
        if (alive && !answered)
            Close(alive);
    });
    return state->seen;
}

QList<SeenModal> AnswerBoxesDuring(const std::function<void()>& action,
                                   const std::function<void(const SeenModal&)>& onEach)
{
    const auto seen = std::make_shared<QList<SeenModal>>();
    WatchModalsDuring(action, [seen, onEach](QWidget* modal) {
        if (!qobject_cast<QMessageBox*>(modal))
            return;
        seen->append(Describe(modal));
        if (onEach)
            onEach(seen->last());
        seen->last().answered = Press(QMessageBox::Ok)(modal);
    });
    return *seen;
}
