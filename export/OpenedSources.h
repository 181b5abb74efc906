#pragma once

#include "OpenForReading.h"
#include "PassThroughPicture.h"
#include "SourcePdf.h"

#include <QFile>

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The PDF documents a save takes pages from, each opened once however many of its pages
// go in (in slots of their own, on any thread): the first slot to ask opens it, the
// others wait for it and share it.
//
// The file is stamped just before it is opened (see StampOf), so that a document that
// changes afterwards, while the library still reads it, can be told.
class OpenedSources {
public:
    OpenedSourcePdf Open(const QByteArray& path, const QByteArray& password,
                         std::optional<PassThroughPicture::Stamp>* stamp = nullptr)
    {
        std::shared_ptr<Entry> entry;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::shared_ptr<Entry>& held = entries_[{path, password}];
            if (!held)
                held = std::make_shared<Entry>();
            entry = held;
        }
        std::call_once(entry->once, [&] {
            entry->stamp = StampAt(path);
            entry->opened = OpenSourcePdf(path, password);
        });
        if (stamp)
            *stamp = entry->stamp;
        return entry->opened;
    }

    // The stamp of the file at `path` now; nothing when it does not open.
    static std::optional<PassThroughPicture::Stamp> StampAt(const QByteArray& path)
    {
        QFile file;
        return OpenForReading(file, path) ? StampOf(file.handle()) : std::nullopt;
    }

private:
    struct Entry {
        std::once_flag once;
        OpenedSourcePdf opened;
        std::optional<PassThroughPicture::Stamp> stamp;
    };
    std::mutex mutex_;
    std::map<std::pair<QByteArray, QByteArray>, std::shared_ptr<Entry>> entries_;
};
