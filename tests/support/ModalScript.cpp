/*
 * Runs an action that may block on modal windows and answers them from a prepared list. A timer,
 * ticking inside the event loops the action starts, looks for the active modal widget. On finding
 * one it records its description and takes the next answer at once, then queues the pressing,
 * which later writes its outcome into that record. The answer makers return closures that check
 * the window first and give false when it is not theirs; a window left unanswered is closed so
 * that the action can return.
 */
#include "ModalScript.h"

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

SeenModal DescribeFileDialog(QFileDialog* dialog)
{
    SeenModal seen;
    seen.kind = QStringLiteral("file dialog");
    seen.title = dialog->windowTitle();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.text = edit->text();
    seen.folder = dialog->directory().absolutePath();
    seen.nameFilters = dialog->nameFilters();
    seen.selectedNameFilter = dialog->selectedNameFilter();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.resizable = dialog->isSizeGripEnabled() && dialog->minimumSize() != dialog->maximumSize();
    return seen;
}

SeenModal Describe(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        return DescribeFileDialog(dialog);
    SeenModal seen;
    seen.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.kind = QStringLiteral("message box");
        seen.text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(u'&');
    } else {
        seen.kind = QString::fromLatin1(modal->metaObject()->className());
    }
    return seen;
}

QPushButton* DialogButton(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    // Null for any window that is not a file dialog, or that lacks the button; the callers read it
    // as an answer that does not fit.
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* box = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
    return box ? box->button(which) : nullptr;
}

void Close(QWidget* modal)
{
    // Rejecting ends a dialog's exec() with the rejected result; other windows have only close().
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace

ModalAnswer SaveAs(const QString& name)
{
    return [name](QWidget* modal) {
        QPushButton* save = DialogButton(modal, QDialogButtonBox::Save);
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!save || !edit)
            return false;
        // Clearing first makes the typed keys replace the proposed name; an empty name skips both
        // and saves under the proposal.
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
        // The cast and the lookup both end in null when they fail, so one check covers a wrong
        // window and a missing button.
        auto* box = qobject_cast<QMessageBox*>(modal);
        QAbstractButton* pressed = box ? box->button(button) : nullptr;
        if (!pressed)
            return false;
        pressed->click();
        return true;
    };
}

QList<SeenModal> AnswerModalsDuring(const std::function<void()>& action,
                                    QList<ModalAnswer> answers)
{
    // Shared with answers still queued, should one outlive this call.
    struct State {
        QList<SeenModal> seen;
        QList<ModalAnswer> answers;
        // Windows whose answer is still running; each is answered once per coming up.
        QList<QPointer<QWidget>> busy;
    };
    const auto state = std::make_shared<State>();
    state->answers = std::move(answers);
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [state] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        // Progress asks nothing; a test that means to cancel presses its button itself.
        if (!modal || !modal->isVisible() || state->busy.contains(modal) ||
            qobject_cast<QProgressDialog*>(modal))
            return;
        state->seen << Describe(modal);
        state->busy << modal;
        // Answers are used up in the order windows are found; once none is left, the empty
        // function makes `answered` false and the window is closed.
        const ModalAnswer answer = state->answers.isEmpty() ? ModalAnswer() : state->answers.takeFirst();
        const qsizetype index = state->seen.size() - 1;
        // Queued, so that a window this answer brings up finds the watcher free to fire.
        QTimer::singleShot(0, modal, [state, modal, answer, index] {
            const bool answered = answer && answer(modal);
            // By index, since windows found while the answer ran have been appended after this
            // one.
            state->seen[index].answered = answered;
            // The guarded pointer is null if the answer destroyed the window, and then there is
            // nothing to close.
            if (modal && !answered)
                Close(modal);
            state->busy.removeAll(modal);
        });
    });
    watcher.start();
    action();
    return state->seen;
}
