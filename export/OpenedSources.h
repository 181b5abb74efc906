#pragma once

#include "SourcePdf.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

// The PDF documents a save takes pages from, each opened once however many of its pages
// go in (in slots of their own, on any thread): the first slot to ask opens it, the
// others wait for it and share it.
class OpenedSources {
public:
    OpenedSourcePdf Open(const QByteArray& path, const QByteArray& password)
    {
        std::shared_ptr<Entry> entry;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::shared_ptr<Entry>& held = entries_[{path, password}];
            if (!held)
                held = std::make_shared<Entry>();
            entry = held;
        }
        std::call_once(entry->once, [&] { entry->opened = OpenSourcePdf(path, password); });
        return entry->opened;
    }

private:
    struct Entry {
        std::once_flag once;
        OpenedSourcePdf opened;
    };
    std::mutex mutex_;
    std::map<std::pair<QByteArray, QByteArray>, std::shared_ptr<Entry>> entries_;
};
