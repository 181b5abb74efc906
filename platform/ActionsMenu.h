#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace platform {

// A context menu of actions for a control: a right click on it (or the keyboard's menu
// key while it has the focus) opens a menu of the actions as they stand then. Clicks
// that a child takes for itself open no menu here. Owned by the control.
class ActionsMenu : public QObject {
public:
    ActionsMenu(QWidget* control, std::function<QList<QAction*>()> actions, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    std::function<QList<QAction*>()> actions_;
    QString name_;
};

} // namespace platform
