/*
 * Records changes of the page list as pairs of functions on an undo stack. Each public method is
 * called after its change has been made and stores slots and kept pages by value, never pointers
 * to entries, because undoing destroys and rebuilds those. A stored slot stays right because the
 * stack replays its steps strictly in order, so the list stands as it did when the step was
 * recorded.
 */
#include "PageHistory.h"

#include "ArrangeTiles.h"
#include "IntakeTexts.h"
#include "PageList.h"
#include "PageView.h"
#include "Tile.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A change already made when it is pushed: the stack's first redo is no change.
class MadeChange : public QUndoCommand {
public:
    MadeChange(const QString& text, std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(text), undo_(std::move(undo)), redo_(std::move(redo))
    {}

    void undo() override { undo_(); }
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. That first call is swallowed, or a deletion
        // would take a second page; later calls do the work.
        if (made_) {
            made_ = false;
            return;
        }
        redo_();
    }

private:
    std::function<void()> undo_;
    std::function<void()> redo_;
    bool made_ = true;
};

QString TurnText(int quarterTurns)
{
    return quarterTurns < 0 ? TurnLeftText() : TurnRightText();
}

} // namespace

// The stack is declared before the two actions, so it exists when they are created, and as their
// parent it also deletes them.
PageHistory::PageHistory(PageList& pages, const PageView& view)
    : pages_(pages), view_(view), undo_(stack_.createUndoAction(&stack_)),
      redo_(stack_.createRedoAction(&stack_))
{
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

void PageHistory::Push(const QString& text, std::function<void()> undo, std::function<void()> redo)
{
    stack_.push(new MadeChange(text, std::move(undo), std::move(redo)));
}

void PageHistory::Arrange() const
{
    ArrangeTiles(pages_, view_);
}

// Takes pages from the end, so no remaining entry has to be renumbered.
void PageHistory::RemoveFrom(int first) const
{
    while (pages_.PageCount() > first)
        pages_.Remove(pages_[pages_.PageCount() - 1]);
}

// Inserts in rising order, since each slot must exist or be the next free one: three pages from
// slot 2 go to 2, 3 and 4. An empty list leaves the button and the hint alone.
void PageHistory::Restore(int first, const QList<KeptPage>& kept) const
{
    for (int i = 0; i < kept.size(); ++i)
        pages_.Insert(RestoredPageEntry(kept[i], first + i, view_));
    if (!kept.isEmpty()) {
        view_.buttonSaveAsPdf->setEnabled(true);
        view_.labelDropHint->hide();
    }
}

// A move from 1 to 4 is undone by moving 4 to 1, which shifts the pages between back as well.
void PageHistory::Moved(int from, int to)
{
    const auto move = [this](int a, int b) {
        pages_.Move(a, b);
        Arrange();
    };
    Push(
        MoveText(), [=] { move(to, from); }, [=] { move(from, to); });
}

// Undone by the opposite turn. No slot changes, so the grid is not arranged again.
void PageHistory::Turned(int slot, int quarterTurns)
{
    const auto turn = [this, slot](int turns) { TurnPage(pages_[slot], turns); };
    Push(
        TurnText(quarterTurns), [=] { turn(-quarterTurns); }, [=] { turn(quarterTurns); });
}

void PageHistory::Deleted(int slot, KeptPage kept)
{
    Push(
        DeleteText(),
        [this, slot, kept] {
            Restore(slot, {kept});
            Arrange();
        },
        [this, slot] {
            pages_.Remove(pages_[slot]);
            Arrange();
        });
}

void PageHistory::Cleared(QList<KeptPage> kept)
{
    Push(
        ClearAllText(),
        [this, kept] {
            Restore(0, kept);
            Arrange();
        },
        [this] {
            pages_.Clear();
            Arrange();
        });
}

void PageHistory::Split(int slot, KeptPage whole, QList<KeptPage> parts)
{
    // Each removal brings the next part into the same slot, so three parts from slot 2 go by
    // removing slot 2 three times.
    const auto remove = [this, slot](int count) {
        for (int i = 0; i < count; ++i)
            pages_.Remove(pages_[slot]);
    };
    const int count = static_cast<int>(parts.size());
    Push(
        SplitIntoPagesText(),
        [this, slot, whole, remove, count] {
            remove(count);
            Restore(slot, {whole});
            Arrange();
        },
        [this, slot, parts, remove] {
            remove(1);
            Restore(slot, parts);
            Arrange();
        });
}

// Adding nothing records no step. Otherwise the pages are kept as they stand now, so the call must
// come before any further change to them.
void PageHistory::Added(int first)
{
    if (pages_.PageCount() <= first)
        return;
    QList<KeptPage> kept;
    for (int i = first; i < pages_.PageCount(); ++i)
        kept.append(KeepPage(pages_[i]));
    const QString text = AddPicturesText(static_cast<int>(kept.size()));
    Push(
        text,
        [this, first] {
            RemoveFrom(first);
            Arrange();
        },
        [this, first, kept] {
            Restore(first, kept);
            Arrange();
        });
}
