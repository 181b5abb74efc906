#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The save-file dialog component: settings made once, then Execute() each time a name is
// wanted. It runs Qt's own file dialog (never the desktop's native one), so it looks and
// behaves the same everywhere.
class SaveDialog {
public:
    enum class Option {
        OverwritePrompt = 1, // ask before a name of an existing file is accepted
        HideReadOnly = 2, // no read-only check box (Qt's dialog never has one)
        EnableSizing = 4, // the user can resize the dialog
    };
    Q_DECLARE_FLAGS(OpenOptions, Option)

    // Added to a name typed without an extension; a leading point is allowed.
    QString defaultExt;
    // Entries "description|pattern|description|pattern...", patterns separated by ';'.
    // The first entry is the selected one.
    QString filter;
    // The folder the dialog opens in while fileName names none. "%HOMEPATH%" stands for
    // the user's home folder; any other text is taken as a folder path.
    QString initialDir;
    OpenOptions options;
    // Empty for the dialog's own default title.
    QString title;
    // Proposed in the name field when the dialog opens; a folder in it is where the
    // dialog opens. After a confirmed dialog, the chosen full path.
    QString fileName;

    // Shows the dialog modally over the owner. Returns true when the user confirmed a
    // name, which is then in fileName; false on cancel, fileName left as it was.
    bool Execute(QWidget* owner);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SaveDialog::OpenOptions)

// The filter text as Qt name filters, one per entry, each "description (patterns)".
QStringList NameFiltersOf(const QString& filter);

// The folder an initialDir text stands for.
QString InitialFolderOf(const QString& initialDir);

} // namespace platform
