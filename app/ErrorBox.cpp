/*
 * Shows errors in a modal box over one shared owner window, and turns a wand's last exception into
 * the text for it.
 */
#include "ErrorBox.h"

#include "MessageBox.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The QPointer turns null when the window is destroyed, so a later box gets no owner instead of a
// dangling one.
QPointer<QWidget>& Owner()
{
    static QPointer<QWidget> owner;
    return owner;
}

// The library allocated the text, so its own function has to release it.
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

void ShowError(const QString& text)
{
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
