#pragma once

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
// order; pictures in a row left out for the same reason in one box, and after a save
// that left pictures out, one summary naming them),
// `window` takes no input, and after about half a second the progress shows ("Saving
// page 12 of 40", then "Writing the document") with Cancel, which leaves the target as
// it was. Returns when all is done, whether the document was written; an exception that
// escaped the work is thrown on here.
// A PDF's pages stand on `paper`. With `texts`, they carry the text it read; the save
// waits only for pages whose text is not in yet ("Reading the text of page 12 of 40",
// with Cancel), and pages whose text could not be read are told in one box and saved
// as pictures.
bool SaveInWindow(QWidget* window, const QList<PageSource>& pages, const QByteArray& target,
                  Paper paper = Paper::Picture, TextRecognition* texts = nullptr);
