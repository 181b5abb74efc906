#pragma once

#include "Recogniser.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// The pictures of the file at `path` (file-system bytes), or only its picture `page`
// (from 0; -1: all), one by one as their pages show them (upright, then turned
// `quarterTurns` clockwise), in gray, each handed to
// `take` while only it is held. False, with the reason in `failure`, when the file
// could not be read; pictures handed over before then stand.
bool ForEachShownPicture(const QByteArray& path, int quarterTurns, int page,
                         const std::function<void(GrayPicture&&)>& take, QString& failure,
                         const std::atomic<bool>* cancelled = nullptr);
