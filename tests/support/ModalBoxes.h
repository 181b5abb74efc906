#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The real modal windows the program shows while an action runs, found by the test as
// the active modal widget, described as they were when they came up, and answered
// through their own buttons as a user would answer them.

// What a test saw of a modal window.
struct SeenModal {
    QString kind; // "file dialog", "message box", or the class name of anything else
    QString caption;
    QString text; // a message box's text; a file dialog's name field
    QString details; // a message box's details, behind "Show Details"
    QMessageBox::Icon icon = QMessageBox::NoIcon; // a message box's
    QStringList buttons; // a message box's buttons, without accelerator marks
    QString ownerName; // object name of the window it was modal to, if any
    // Object names of that window and of each window it stands over in turn: a box over a
    // long work's progress, itself over the main window, has both.
    QStringList ownerWindows;
    bool answered = false; // false: no answer was left or it did not fit; the window was closed
    // A file dialog's settings.
    QString folder;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    bool saving = false;
    bool native = true;
    bool confirmsOverwrite = false;
    bool resizable = false;
};

// Describes a modal window as it is now.
SeenModal Describe(QWidget* modal);

// One answer to a modal window; returns false, doing nothing, when it does not fit it.
using ModalAnswer = std::function<bool(QWidget* modal)>;

// In a file dialog: types `name` into the name field in place of what stands there (an
// empty name keeps the proposal) and presses "Save".
ModalAnswer SaveAs(const QString& name = {});
// In a file dialog: presses "Cancel".
ModalAnswer CancelDialog();
// In a message box: presses the button.
ModalAnswer Press(QMessageBox::StandardButton button);

// Runs `action` and answers the real modal windows that come up meanwhile, one answer
// each, in order; the same window comes up again after an answer that leaves it open
// (a "No" to the overwrite question, say). A window for which no answer is left, or
// that its answer does not fit, is recorded and closed, so a wrong program never hangs
// the test. Progress dialogs ask nothing and are left alone. Answers run from the event
// loop, so a window that one answer brings up
// (the overwrite question over the file dialog) is answered in turn.
QList<SeenModal> AnswerModalsDuring(const std::function<void()>& action, QList<ModalAnswer> answers);

// Runs `action`, records every message box that comes up meanwhile and answers each with
// OK; other modal windows are left to the action. `onEach`, when given, sees each box
// while it is still open.
QList<SeenModal> AnswerBoxesDuring(const std::function<void()>& action,
                                   const std::function<void(const SeenModal&)>& onEach = {});
