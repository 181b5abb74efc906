#pragma once

#include "Recogniser.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class PixelBudget;

// The pictures of the file at `path` (file-system bytes), or only its picture `page`
// (from 0; -1: all), one by one as their pages show them (upright, then turned
// `quarterTurns` clockwise), in gray, each handed to
// `take` while only it is held. The library's pixels are read within `budget` and let
// go before `take`. False, with the reason in `failure`, when the file could not be read
// (or the budget was stopped); pictures handed over before then stand.
bool ForEachShownPicture(const QByteArray& path, int quarterTurns, int page,
                         const std::function<void(GrayPicture&&)>& take, QString& failure,
                         PixelBudget& budget, const std::atomic<bool>* cancelled = nullptr);
