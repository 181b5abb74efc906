#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// Where the main window was left, as it remembers it: its client area's top left and
// height, the frame the window manager had put around it, and the screens there were.
struct WindowPlace {
    QPoint client;
    int height = 0;
    QMargins frame;
    QString screens;
};

// The screens' geometries, in one text to compare with the next start's.
QString ScreensSignature(const QList<QRect>& screens);

// The frame assumed around a window that has never had one here: a title bar and thin
// edges, as desktops draw them.
QMargins AssumedFrame();

// Where the window opens: its client area's top left, or none for the default place
// (centred on the main screen), and its height.
struct WindowOpening {
    std::optional<QPoint> client;
    int height = 0;
};

// The remembered place stands while the screens are those it was left on and the whole
// window with its frame, the title bar included, lies within one screen's available
// area (`available`, the screens' areas without panels; the first is the main screen).
// Else the window opens at the default place, its remembered height held to what the
// main screen has room for, though never below `minimumHeight`; a first start (nothing
// remembered) opens there at `defaultHeight`.
WindowOpening PlaceToOpen(const std::optional<WindowPlace>& remembered, const QList<QRect>& available,
                          const QString& screens, int width, int defaultHeight, int minimumHeight);
