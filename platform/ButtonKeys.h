#pragma once

#include <QObject>

namespace platform {

// Makes Enter and Return on a focused push button press it, as Space does, in every
// window of the application (Qt alone does this only for buttons in dialogs).
// Install once on the application object.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
