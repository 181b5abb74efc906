#pragma once

#include <QObject>

#include <functional>

class QWidget;
class QWheelEvent;

namespace platform {

// Hands every wheel event aimed at the window or any control inside it to one
// handler, once per event, wherever the pointer is. The event is consumed: no control
// of the window scrolls on the wheel by itself. Owned by the window.
class WheelHook : public QObject {
public:
    WheelHook(QWidget* window, std::function<void(QWheelEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(QWheelEvent*)> handler_;
};

} // namespace platform
