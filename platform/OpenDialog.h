#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// Asks modally over the owner for files to open, several at once, offering those the
// name filters match (any case). The dialog opens in `folder`, which afterwards holds
// the folder of the choice. Returns the chosen files in the order the dialog lists
// them; none on cancel. Qt's own dialog, as the save dialog.
QStringList ChooseFilesToOpen(QWidget* owner, const QString& title, const QStringList& nameFilters,
                              QString& folder);

} // namespace platform
