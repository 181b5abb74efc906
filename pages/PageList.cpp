/*
 * Keeps the pages in order as owned entries, each of which knows its own slot. Every change
 * renumbers just the entries whose slot it alters, so callers can go from an entry to its place
 * without a search. Entries are held by pointer, so references to them survive moves and growth of
 * the table, until the entry is removed.
 */
#include "PageList.h"

#include <algorithm>
#include <cassert>

void PageList::Append(std::unique_ptr<PageEntry> entry)
{
    assert(entry->Index == PageCount());
    slots_.push_back(std::move(entry));
}

// The entry's own Index says where it goes: with Index 1, A B C becomes A X B C, and B and C are
// renumbered to 2 and 3.
void PageList::Insert(std::unique_ptr<PageEntry> entry)
{
    const auto slot = static_cast<size_t>(entry->Index);
    assert(slot <= slots_.size());
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(entry));
    for (size_t j = slot + 1; j < slots_.size(); ++j)
        slots_[j]->Index = static_cast<int>(j);
}

bool PageList::MoveEarlier(PageEntry& entry)
{
    if (entry.Index < 1)
        return false;
    Swap(entry.Index - 1, entry.Index);
    return true;
}

bool PageList::MoveLater(PageEntry& entry)
{
    if (entry.Index >= PageCount() - 1)
        return false;
    Swap(entry.Index, entry.Index + 1);
    return true;
}

void PageList::Swap(int slot, int next)
{
    std::swap(slots_[static_cast<size_t>(slot)], slots_[static_cast<size_t>(next)]);
    slots_[static_cast<size_t>(slot)]->Index = slot;
    slots_[static_cast<size_t>(next)]->Index = next;
}

// Moving slot 0 to 2 turns A B C D into B C A D; moving 2 to 0 turns it into C A B D. D keeps its
// number in both.
bool PageList::Move(int from, int to)
{
    assert(from >= 0 && from < PageCount() && to >= 0 && to < PageCount());
    if (from == to)
        return false;
    const auto first = slots_.begin() + std::min(from, to);
    const auto last = slots_.begin() + std::max(from, to) + 1;
    // One rotation of the stretch between the two slots; only that stretch renumbers.
    if (from < to)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    for (auto slot = first; slot != last; ++slot)
        (*slot)->Index = static_cast<int>(slot - slots_.begin());
    return true;
}

void PageList::Remove(PageEntry& entry)
{
    const auto slot = static_cast<size_t>(entry.Index);
    // Held until the end of the function, so the entry's destructor runs when the table and the
    // numbers are right again. The caller's reference is dead after the call.
    std::unique_ptr<PageEntry> removed = std::move(slots_[slot]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
    for (size_t j = slot; j < slots_.size(); ++j)
        slots_[j]->Index = static_cast<int>(j);
}

void PageList::Clear()
{
    // Reset one by one to fix the order of destruction, which clear() alone does not promise.
    for (auto& entry : slots_)
        entry.reset();
    slots_.clear();
}

QList<PageSource> PageList::Sources() const
{
    QList<PageSource> sources;
    sources.reserve(PageCount());
    for (const auto& entry : slots_)
        sources.append({entry->FilePath, entry->quarterTurns, entry->pageInFile, entry->password});
    return sources;
}

QList<QByteArray> PageList::FilePaths() const
{
    QList<QByteArray> paths;
    paths.reserve(PageCount());
    for (const auto& entry : slots_)
        paths.append(entry->FilePath);
    return paths;
}
