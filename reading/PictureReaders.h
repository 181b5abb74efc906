#pragma once

#include <QByteArray>
#include <QList>

// Which of the imaging library's readers may read a picture file: chosen by the
// extension of its name alone, never by its content, since a content that picked its
// own reader (an SVG drawing that shows another file, text the library would draw)
// could reach beyond the file. Paths are file-system bytes; an extension matches as the
// intake compares them, so every name the intake takes has its readers.
struct PictureReaders {
    // The library's names of the readers, tried in this order; none for a name the
    // program does not take.
    QList<QByteArray> readers;
    // An EMF drawing is first drawn by the EMF renderer (see EmfRendering.h); the
    // readers then read the picture it made.
    bool emf = false;
};
PictureReaders ReadersOf(const QByteArray& path);

// Every reader some name may use, each once.
QList<QByteArray> EveryReader();

// The library's name of the format each accepted extension names when a file of that
// name is written ("JPG" for ".jpg"), each once.
QList<QByteArray> FormatsNamedByExtensions();
