#include "PageSource.h"

#include <array>

int TurnedOrientation(int orientation, int quarterTurns)
{
    // Each orientation shows the picture mirrored left to right or not, then turned a
    // number of quarters clockwise; a further turn adds to the quarters.
    struct Shown {
        int mirrored;
        int quarters;
    };
    static constexpr std::array<Shown, 8> kShown = {{{0, 0}, {1, 0}, {0, 2}, {1, 2}, {1, 3}, {0, 1}, {1, 1}, {0, 3}}};
    const Shown shown = orientation >= 1 && orientation <= 8 ? kShown[static_cast<size_t>(orientation - 1)] : kShown[0];
    const int quarters = ((shown.quarters + quarterTurns) % 4 + 4) % 4;
    for (size_t i = 0; i < kShown.size(); ++i) {
        if (kShown[i].mirrored == shown.mirrored && kShown[i].quarters == quarters)
            return static_cast<int>(i) + 1;
    }
    return 1;
}

QList<PageSource> UnturnedPages(const QList<QByteArray>& paths)
{
    QList<PageSource> pages;
    pages.reserve(paths.size());
    for (const QByteArray& path : paths)
        pages.append({path, 0});
    return pages;
}
