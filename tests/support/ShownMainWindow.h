#pragma once

#include "ModalBoxes.h"

#include <QList>
#include <QString>

#include <memory>

class HelpWindow;
class QWidget;

// The tool-tip shown when the pointer rests on the middle of `control`, as the window
// system asks for it; empty when none comes up.
QString ToolTipShownOver(QWidget* control);

class MainWindow;

// The program's windows as it starts them: the main window, owning the error boxes,
// with the hidden help window made over it, and the main window shown. A test holds one
// as it would hold a pointer to the main window (get(), ->, reset()); destroying it
// closes both windows, the help window first, and leaves error boxes without an owner.
class ShownMainWindow {
public:
    ShownMainWindow();
    ~ShownMainWindow();
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

    // Whether a window starts as in a first run, or with what the window before it
    // remembered when it closed (its place, size and folders), as after a restart.
    enum class Remembered { Nothing, FromBefore };

    // Builds the windows, in place of any shown before, and shows the main window:
    // named `objectName` when given (boxes tell their owner by it), `height` tall when
    // given. Returns whether the main window came up on the screen. The settings are the
    // test process's own.
    [[nodiscard]] bool Show(const QString& objectName = {}, int height = 0,
                            Remembered remembered = Remembered::Nothing);
    // Makes the main window the active one, as a click on it would, and returns whether
    // it became so; keys go to the active window.
    [[nodiscard]] bool Activate() const;
    // Closes both windows.
    void reset();

    MainWindow* get() const { return main_.get(); }
    MainWindow* operator->() const { return main_.get(); }
    explicit operator bool() const { return main_ != nullptr; }
    HelpWindow* Help() const { return help_.get(); }

    // Clicks the main window's button of that object name with the mouse and answers the
    // modal windows that come up meanwhile, in order, as AnswerModalsDuring does.
    QList<SeenModal> Click(const QString& buttonName, QList<ModalAnswer> answers = {}) const;

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<HelpWindow> help_;
};
