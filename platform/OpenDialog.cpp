#include "OpenDialog.h"

#include "FileDialogSize.h"

#include <QFileDialog>

namespace platform {

QStringList ChooseFilesToOpen(QWidget* owner, const QString& title, const QStringList& nameFilters,
                              QString& folder)
{
    QFileDialog dialog(owner, title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters);
    SizeFileDialog(dialog, owner);
    dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // The files as they stood when the user confirmed them: asked afterwards, the dialog
    // may give them in another order, as its listing of the folder comes in late.
    QStringList chosen;
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog,
                     [&chosen](const QStringList& files) { chosen = files; });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    folder = dialog.directory().absolutePath();
    return chosen.isEmpty() ? dialog.selectedFiles() : chosen;
}

} // namespace platform
