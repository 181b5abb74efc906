#pragma once

#include "MessageBox.h"
#include "PageSource.h"
#include "PaperSize.h"

#include <QByteArray>
#include <QList>

class QWidget;
class TextRecognition;

// "Save as PDF" once the name is chosen, as the window runs it (see SaveAsPdf for what
// is written). The work runs on a thread of its own while the user-interface thread
// goes on with its event loop. Where the save would replace numbered files beside the
// name, the user is first asked whether to replace them ("No" writes nothing). Every
// outcome the save tells is shown in turn in the error box (a slot's reports in slot
// order; pictures in a row left out for the same reason in one box); after a save that
// left pictures out, one warning names them, with "Open" and "Show in folder";
// `window` takes no input, and after about half a second the progress shows ("Saving
// page 12 of 40", then "Writing the document") with Cancel, which leaves the target as
// it was. Returns when all is done, whether the document was written; an exception that
// escaped the work is thrown on here.
// A PDF's pages stand on their paper as `layout` lays them out. The pictures left out are handed back in `leftOut`
// when given. With `texts`, the pages carry the text it read; the save waits only for
// pages whose text is not in yet ("Reading the text of page 12 of 40", with Cancel),
// and pages whose text could not be read are told in one box and saved as pictures.
bool SaveInWindow(QWidget* window, const QList<PageSource>& pages, const QByteArray& target,
                  const PageLayout& layout = {}, QList<QByteArray>* leftOut = nullptr,
                  TextRecognition* texts = nullptr);

// "Open" (the document in the desktop's viewer) and "Show in folder" (its folder in the
// file manager), for what tells of a saved document.
QList<platform::BoxAction> SavedDocumentActions(const QByteArray& target);
