#include "ErrorBox.h"

#include "MessageBox.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

QPointer<QWidget>& Owner()
{
    static QPointer<QWidget> owner;
    return owner;
}

thread_local ErrorsHandedOver* handedOver = nullptr;

struct MagickTextDeleter {
    void operator()(char* text) const { MagickRelinquishMemory(text); }
};

} // namespace

void SetErrorBoxOwner(QWidget* owner)
{
    Owner() = owner;
}

QWidget* ErrorBoxOwner()
{
    return Owner();
}

ErrorsHandedOver::ErrorsHandedOver(std::function<void(const QString& text)> report)
    : report(std::move(report)), outer(handedOver)
{
    handedOver = this;
}

ErrorsHandedOver::~ErrorsHandedOver()
{
    handedOver = outer;
}

void ShowError(const QString& text)
{
    if (handedOver) {
        handedOver->report(text);
        return;
    }
    platform::ShowMessageBox(Owner(), text, QStringLiteral("Error"), QMessageBox::Critical);
}

QString ImagingErrorText(MagickWand* wand)
{
    ExceptionType severity = UndefinedException;
    const std::unique_ptr<char, MagickTextDeleter> text(MagickGetException(wand, &severity));
    return QString::fromLocal8Bit(text ? text.get() : "");
}

void ShowImagingError(MagickWand* wand)
{
    ShowError(ImagingErrorText(wand));
}
