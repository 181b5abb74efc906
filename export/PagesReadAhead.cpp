#include "PagesReadAhead.h"

#include "PictureFile.h"
#include "ReadErrorText.h"
#include "StopWhenCancelled.h"
#include "WandPages.h"

PagesReadAhead::PagesReadAhead(QList<PageSource> pageList)
    : pages(std::move(pageList)),
      budget(PixelBudget::LibraryMemoryLimit()),
      // One reader: pages are reserved in the order they are taken, so the page waited
      // for never waits for room held by those after it.
      reader(Count(), 1, [this](int slot) { return Read(slot); },
             [this](int slot, const std::string& what) {
                 auto failed = std::make_shared<ReadPictures>();
                 failed->reports = QStringList{UnexpectedFailureText(pages[slot].Path, what)};
                 return failed;
             })
{
}

std::shared_ptr<ReadPictures> PagesReadAhead::Read(int slot)
{
    auto pictures = std::make_shared<ReadPictures>();
    PictureFile picture(pages[slot].Path);
    pictures->reservation = std::make_unique<PixelReservation>(budget, PixelBytesOf(picture));
    pictures->wand = NewWand();
    StopWhenCancelled(pictures->wand.get(), cancelled);
    pictures->reports = AppendPages(pictures->wand.get(), pages[slot], pictures->read);
    if (!pictures->read)
        pictures->Release();
    return pictures;
}

ReadPictures* PagesReadAhead::Take(int slot)
{
    const std::shared_ptr<ReadPictures>* pictures = reader.WaitUnlessStopped(slot);
    return pictures && !cancelled ? pictures->get() : nullptr;
}

void PagesReadAhead::Cancel()
{
    cancelled = true;
    reader.Stop();
}
