/*
 * Turns the settings kept in SaveDialog into a Qt file dialog built anew for each Execute, and
 * takes back just the confirmed name. The filter text and the starting folder are first brought
 * into Qt's form. As the accepted full path stays in fileName, the next Execute opens in that
 * folder and no longer in initialDir.
 */
#include "SaveDialog.h"

#include "FileDialogSize.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

// Qt reads a filter's patterns from the text between its last parentheses, separated
// by spaces, and shows the whole text as the entry's name.
QString NameFilterOf(const QString& description, const QString& patterns)
{
    // "*.tif;*.tiff" becomes "*.tif *.tiff"; simplified() also drops stray and doubled spaces.
    const QString qtPatterns = QString(patterns).replace(u';', u' ').simplified();
    const QString shown = QStringLiteral("(%1)").arg(qtPatterns);
    // Keeps patterns from showing twice: with "*.tif", "TIFF (*.tif)" stays as it is, while "TIFF"
    // becomes "TIFF (*.tif)".
    if (description.trimmed().endsWith(shown))
        return description;
    return description + u' ' + shown;
}

void ProposeFileName(QFileDialog& dialog, const QString& fileName, const QString& initialDir)
{
    const QFileInfo proposed(fileName);
    // "/a/b.tif" opens /a and proposes "b.tif"; a bare "b.tif" opens in initialDir.
    const bool hasFolder = fileName.contains(u'/');
    dialog.setDirectory(hasFolder ? proposed.absolutePath() : InitialFolderOf(initialDir));
    dialog.selectFile(hasFolder ? proposed.fileName() : fileName);
}

} // namespace

QStringList NameFiltersOf(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Takes whole pairs: a last description without its pattern is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << NameFilterOf(parts[i], parts[i + 1]);
    return filters;
}

QString InitialFolderOf(const QString& initialDir)
{
    QString folder = initialDir;
    folder.replace(QStringLiteral("%HOMEPATH%"), QDir::homePath(), Qt::CaseInsensitive);
    return folder;
}

bool SaveDialog::Execute(QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.testFlag(Option::OverwritePrompt));
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilters(NameFiltersOf(filter));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    ProposeFileName(dialog, fileName, initialDir);
    dialog.setSizeGripEnabled(options.testFlag(Option::EnableSizing));
    SizeFileDialog(dialog, owner);
    // Must follow SizeFileDialog, as it freezes whatever size the dialog has by then.
    if (!options.testFlag(Option::EnableSizing))
        dialog.setFixedSize(dialog.size());
    dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace platform
