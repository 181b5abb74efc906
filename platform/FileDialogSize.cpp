#include "FileDialogSize.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// Wide enough for a long name beside size, type and date in the window's font.
constexpr int kWidthInChars = 110;
constexpr int kHeightInLines = 30;

} // namespace

void SizeFileDialog(QFileDialog& dialog, const QWidget* owner)
{
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QFontMetrics metrics = dialog.fontMetrics();
    QSize wanted(metrics.averageCharWidth() * kWidthInChars, metrics.height() * kHeightInLines);
    wanted = wanted.expandedTo(dialog.sizeHint());
    if (screen) {
        // Room for the frame and a margin around it.
        const QSize room = screen->availableGeometry().size() - QSize(80, 80);
        wanted = wanted.boundedTo(room);
    }
    if (dialog.minimumSize().isValid())
        wanted = wanted.expandedTo(dialog.minimumSize());
    dialog.resize(wanted);
    for (auto* list : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = list->header();
        if (header->count() < 2)
            continue;
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // The folder is listed later, bit by bit: the widths follow what comes in; the
        // user can still change them.
        const auto fit = [list] {
            QMetaObject::invokeMethod(
                list,
                [list] {
                    for (int column = 1; column < list->header()->count(); ++column)
                        list->resizeColumnToContents(column);
                },
                Qt::QueuedConnection);
        };
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, header, fit);
        QObject::connect(list->model(), &QAbstractItemModel::dataChanged, header, fit);
        QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, header, fit);
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, header, fit);
    }
}

} // namespace platform
