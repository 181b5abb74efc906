#include "PageList.h"

#include <cassert>

void PageList::Append(std::unique_ptr<PageEntry> entry)
{
    assert(entry->Index == PageCount());
    slots_.push_back(std::move(entry));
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

void PageList::Remove(PageEntry& entry)
{
    const auto slot = static_cast<size_t>(entry.Index);
    std::unique_ptr<PageEntry> removed = std::move(slots_[slot]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
    for (size_t j = slot; j < slots_.size(); ++j)
        slots_[j]->Index = static_cast<int>(j);
}

void PageList::Clear()
{
    for (auto& entry : slots_)
        entry.reset();
    slots_.clear();
}

QList<QByteArray> PageList::FilePaths() const
{
    QList<QByteArray> paths;
    paths.reserve(PageCount());
    for (const auto& entry : slots_)
        paths.append(entry->FilePath);
    return paths;
}
