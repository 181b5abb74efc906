#include "PagesReadAhead.h"

#include "PictureFile.h"
#include "ReadErrorText.h"
#include "StopWhenCancelled.h"
#include "WandPages.h"

PagesReadAhead::PagesReadAhead(QList<PageSource> pageList)
    : pages_(std::move(pageList)), budget_(PixelBudget::LibraryMemoryLimit()),
      // One reader: pages are reserved in the order they are taken, so the page waited
      // for never waits for room held by those after it.
      reader_(
          Count(), 1, [this](int slot) { return Read(slot); },
          [this](int slot, const std::string& what) {
              auto failed = std::make_shared<ReadPictures>();
              failed->reports = QStringList{UnexpectedFailureText(pages_[slot].path, what)};
              return failed;
          })
{}

PagesReadAhead::~PagesReadAhead()
{
    cancelled_ = true;
    budget_.Stop();
    // The reader's destruction then waits for its thread, which has nothing to wait for.
}

void PagesReadAhead::ReadInto(ReadPictures& pictures, int slot)
{
    pictures.wand = NewWand();
    StopWhenCancelled(pictures.wand.get(), cancelled_);
    pictures.reports = AppendPages(pictures.wand.get(), pages_[slot], pictures.read);
}

std::shared_ptr<ReadPictures> PagesReadAhead::Read(int slot)
{
    auto pictures = std::make_shared<ReadPictures>();
    PictureFile picture(pages_[slot].path);
    const std::uint64_t bytes = PixelBytesOf(picture);
    pictures->reservation = std::make_unique<PixelReservation>(budget_, bytes);
    // Stopped while it waited for room: nothing is read, nobody takes it.
    if (!pictures->reservation->Held()) {
        pictures->Release();
        return pictures;
    }
    ReadInto(*pictures, slot);
    // The library fits each picture whole into its memory, its mapped memory or its disk
    // cache, so pictures within the budget together may still find no room in any: a
    // read that failed while pages before it were held is tried again once they are gone.
    if (!pictures->read && budget_.WaitUntilAlone(bytes, cancelled_) && !cancelled_)
        ReadInto(*pictures, slot);
    if (!pictures->read)
        pictures->Release();
    return pictures;
}

ReadPictures* PagesReadAhead::Take(int slot)
{
    const std::shared_ptr<ReadPictures>* pictures = reader_.WaitUnlessStopped(slot);
    return pictures && !cancelled_ ? pictures->get() : nullptr;
}

void PagesReadAhead::Cancel()
{
    cancelled_ = true;
    budget_.Stop();
    reader_.Stop();
}
