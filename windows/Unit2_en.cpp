#include "Unit2_en.h"
#include "ui_Unit2_en.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    Form2 = this;
    ui->setupUi(this);
    setFixedSize(size());
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::ShowModal()
{
    exec();
}
