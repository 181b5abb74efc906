#include "ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace {

SeenBox Describe(QMessageBox* box)
{
    SeenBox seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove(u'&');
    if (QWidget* owner = box->parentWidget())
        seen.ownerName = owner->window()->objectName();
    return seen;
}

} // namespace

QList<SeenBox> AnswerBoxesDuring(const std::function<void()>& action,
                                 const std::function<void(const SeenBox&)>& onEach)
{
    QList<SeenBox> seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&seen, &onEach] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        seen << Describe(box);
        if (onEach)
            onEach(seen.last());
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    action();
    return seen;
}
