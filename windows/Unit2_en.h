#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class TForm2; }

// The help window: built once at start-up, hidden until "Help" shows it modally.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Shows the window and returns when it has been closed; the other windows take no
    // input meanwhile.
    void ShowModal();

private:
    std::unique_ptr<Ui::TForm2> ui;
};

// The one help window, set while it is being built.
extern TForm2* Form2;
