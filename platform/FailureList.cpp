/*
 * Gathers failures, each with a sort place, and hands them on as one text; both flushes empty the
 * list through TakeDetails before they show a box.
 */
#include "FailureList.h"

#include "ErrorBox.h"

#include <algorithm>

FailureList::FailureList(SummaryText summary) : summary_(std::move(summary))
{}

void FailureList::Add(double place, const QString& text)
{
    failures_.push_back({place, text});
    last_ = std::max(last_, place);
}

void FailureList::Add(const QString& text)
{
    // Takes the highest place so far, and the stable sort keeps ties as they came: after places 3
    // and 1 this text gets 3 and is listed last.
    Add(last_, text);
}

QString FailureList::TakeDetails()
{
    std::stable_sort(failures_.begin(), failures_.end(),
                     [](const Failure& a, const Failure& b) { return a.place < b.place; });
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(failures_.size()));
    for (const Failure& failure : failures_)
        texts.append(failure.text);
    failures_.clear();
    last_ = 0.0;
    return texts.join(QStringLiteral("\n\n"));
}

void FailureList::Flush()
{
    if (failures_.empty())
        return;
    if (failures_.size() == 1) {
        // Cleared first: the box runs an event loop, in which more may come.
        const QString only = TakeDetails();
        ShowError(only);
        return;
    }
    // Counted before TakeDetails empties the list, or the summary would be made for 0 failures.
    const QString summary = summary_(Count());
    const QString details = TakeDetails();
    ShowError(summary, details);
}

void FailureList::FlushUnder(const QString& headline)
{
    // Unlike in Flush, an empty list does not stop the box: the headline is told with empty
    // details.
    const QString details = TakeDetails();
    ShowError(headline, details);
}
