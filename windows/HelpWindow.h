#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class HelpWindow;
} // namespace Ui
class QKeyEvent;

// The help window: the product name, a fixed usage text, the maker link and the link to
// the licence. Built once at start-up and hidden until "Help" shows it modally; every
// showing uses the same instance and nothing in it changes at run time.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the window and returns when it has been closed; the other windows take no
    // input meanwhile. The first showing centres it on the screen of the active window;
    // later showings keep the place where it was left.
    void ShowModal();

    void MakerSiteClick();
    void LicenceClick();
    void CloseClick();

protected:
    // Escape does not close this window: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpTexts();

    std::unique_ptr<Ui::HelpWindow> ui;
    bool placed_ = false;
};

// The one help window, set while it is being built.
extern HelpWindow* TheHelpWindow;
