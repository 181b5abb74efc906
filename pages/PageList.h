#pragma once

#include "PageEntry.h"
#include "PageSource.h"

#include <QList>

#include <memory>
#include <vector>

// The ordered pictures that become the pages of the document, first page first.
// Invariant after every operation: the entry in slot i has Index == i. Each entry
// knows its slot, so no operation searches the list. The table grows as needed.
class PageList {
public:
    int PageCount() const { return static_cast<int>(slots_.size()); }
    // The entry in a slot below PageCount().
    PageEntry& operator[](int slot) const { return *slots_[static_cast<size_t>(slot)]; }

    // Takes the entry into the next slot; its Index must already be PageCount().
    void Append(std::unique_ptr<PageEntry> entry);
    // Takes the entry into its Index, a slot up to PageCount(); those from there on move
    // one slot later.
    void Insert(std::unique_ptr<PageEntry> entry);
    // Swap with the neighbour; false, and nothing changes, at the list's end.
    bool MoveEarlier(PageEntry& entry);
    bool MoveLater(PageEntry& entry);
    // Takes the entry in slot `from` to slot `to` (both below PageCount()); those in
    // between move one slot towards `from`. False, and nothing changes, when from == to.
    bool Move(int from, int to);
    // Destroys the entry; those behind it move one slot earlier.
    void Remove(PageEntry& entry);
    // Destroys every entry, first to last.
    void Clear();

    // The pictures' paths in page order.
    QList<QByteArray> FilePaths() const;
    // The pages for the export, in page order: each picture with its turns.
    QList<PageSource> Sources() const;

private:
    void Swap(int slot, int next);

    std::vector<std::unique_ptr<PageEntry>> slots_;
};
