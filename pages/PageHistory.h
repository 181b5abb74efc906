#pragma once

#include "KeptPage.h"

#include <QAction>
#include <QList>
#include <QString>
#include <QUndoStack>

class PageList;
struct PageView;

// Every change of the page list, step by step, so that each can be undone and redone in
// turn. A change is recorded once it has been made; undoing and redoing it make it
// again by slot, arrange the grid and build new tiles for pages that come back from
// what was kept of them, so no thumbnail is decoded again. The history lives as long as
// the window; saving keeps it.
class PageHistory {
public:
    PageHistory(PageList& pages, const PageView& view);

    void Moved(int from, int to);
    void Turned(int slot, int quarterTurns);
    void Deleted(int slot, KeptPage kept);
    void Cleared(QList<KeptPage> kept);
    // The whole file in `slot` became the pages `parts`, from that slot on.
    void Split(int slot, KeptPage whole, QList<KeptPage> parts);
    // The pages from slot `first` to the end were just added.
    void Added(int first);

    // Whether the list stands as it stood when MarkSaved() was last called (or, before
    // any save, as it stood at the start).
    bool Saved() const { return stack_.isClean(); }
    void MarkSaved() { stack_.setClean(); }

    QUndoStack& Stack() { return stack_; }
    // "Undo" and "Redo", each named with what it undoes or redoes ("Undo Delete") and
    // enabled only when there is such a step; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
    // redo wherever the actions are put on a window.
    QList<QAction*> Actions() const { return {undo_, redo_}; }

private:
    void Push(const QString& text, std::function<void()> undo, std::function<void()> redo);
    void Arrange() const;
    void RemoveFrom(int first) const;
    void Restore(int first, const QList<KeptPage>& kept) const;

    PageList& pages_;
    const PageView& view_;
    QUndoStack stack_;
    QAction* undo_;
    QAction* redo_;
};
