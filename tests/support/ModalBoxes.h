#pragma once

#include <QString>
#include <QStringList>
#include <QMessageBox>

#include <functional>

// What a test saw of a message box that the program showed modally.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString ownerName; // object name of the window it was modal to, if any
};

// Records and answers (with OK) every message box that comes up while `action` runs.
// The boxes are real QMessageBox windows shown modally by the program; the test finds
// each one as the active modal widget and presses its button.
// `onEach`, when given, sees each box while it is still open.
QList<SeenBox> AnswerBoxesDuring(const std::function<void()>& action,
                                 const std::function<void(const SeenBox&)>& onEach = {});
