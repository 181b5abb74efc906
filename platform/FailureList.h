#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The failures met by work over many files (a drop, a save): gathered while it runs and
// told at its end in one box, the list of them in the box's details, so a drop of a
// thousand bad files asks for one click, not a thousand.
class FailureList {
public:
    // The text of the one box for several failures, from how many there are.
    using SummaryText = std::function<QString(int count)>;
    explicit FailureList(SummaryText summary);

    // A failure at `place` in the work's order (where its name stood in the drop): the
    // list is told in that order, failures at the same place as they came.
    void Add(double place, const QString& text);
    // A failure after every one added so far.
    void Add(const QString& text);
    bool IsEmpty() const { return failures_.empty(); }
    int Count() const { return static_cast<int>(failures_.size()); }

    // The failures in order, as the box's details list them; the list is left empty.
    QString TakeDetails();
    // Tells the failures, if any, in one error box: the only one as it stands, several
    // under the summary with the list in the details.
    void Flush();
    // Tells `headline` (what became of the whole work) in one error box, the failures
    // met before it in its details.
    void FlushUnder(const QString& headline);

private:
    struct Failure {
        double place;
        QString text;
    };
    const SummaryText summary_;
    std::vector<Failure> failures_;
    double last_ = 0.0;
};
