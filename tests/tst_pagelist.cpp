// The page list against a plain model: whatever the sequence of appends, moves and
// removals, the order matches and every entry knows its own slot.
#include "PageList.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

// Builds lists whose paths are the numbers of their starting slots, moves, removes and clears
// entries, and compares the path order and each entry's Index with what should come out. Fixed
// cases cover both ends of the list and single moves; a seeded random run then applies the same
// operations to a PageList and to a plain vector of paths side by side. Entries enter through
// AppendPath, which gives each its slot, and VerifyInvariant checks that later changes keep those
// slots right.
class TestPageList : public QObject {
    Q_OBJECT
private slots:
    void edgeMovesChangeNothing();
    void removeShiftsOnlyWhatIsBehind();
    void clearEmptiesTheList();
    void moveTakesAnEntryToAnySlot_data();
    void moveTakesAnEntryToAnySlot();
    void followsAPlainModelUnderRandomOperations();
    void growsPastAHundredEntries();
};

namespace {

void AppendPath(PageList& list, const QByteArray& path)
{
    // The count before the append is the new entry's slot: 0 in an empty list, 3 after three
    // entries.
    list.Append(std::make_unique<PageEntry>(path, list.PageCount()));
}

PageList ListOf(int count)
{
    PageList list;
    for (int i = 0; i < count; ++i)
        AppendPath(list, QByteArray::number(i));
    return list;
}

// A failed comparison leaves only this helper: the test is marked as failed, but the caller runs
// on.
void VerifyInvariant(const PageList& list)
{
    for (int i = 0; i < list.PageCount(); ++i)
        QCOMPARE(list[i].Index, i);
}

} // namespace

void TestPageList::edgeMovesChangeNothing()
{
    PageList list = ListOf(3);
    QVERIFY(!list.MoveEarlier(list[0]));
    QVERIFY(!list.MoveLater(list[2]));
    QCOMPARE(list.FilePaths(), QList<QByteArray>({"0", "1", "2"}));

    PageList single = ListOf(1);
    // A lone entry is first and last at once, so both moves must be refused.
    QVERIFY(!single.MoveEarlier(single[0]));
    QVERIFY(!single.MoveLater(single[0]));
}

void TestPageList::removeShiftsOnlyWhatIsBehind()
{
    PageList list = ListOf(5);
    list.Remove(list[0]);
    QCOMPARE(list.FilePaths(), QList<QByteArray>({"1", "2", "3", "4"}));
    VerifyInvariant(list);
    // Slot 3 now holds "4", the last entry, so nothing is behind it and the other three keep their
    // slots.
    list.Remove(list[3]);
    QCOMPARE(list.FilePaths(), QList<QByteArray>({"1", "2", "3"}));
    VerifyInvariant(list);
}

void TestPageList::clearEmptiesTheList()
{
    PageList list = ListOf(4);
    list.Clear();
    QCOMPARE(list.PageCount(), 0);
    list.Clear();
    QCOMPARE(list.PageCount(), 0);
    AppendPath(list, "again");
    QCOMPARE(list[0].Index, 0);
}

void TestPageList::moveTakesAnEntryToAnySlot_data()
{
    QTest::addColumn<int>("from");
    // The target is a slot of the finished list, counted after the entry has been taken out:
    // moving 4 to 6 puts "4" last, with "5" and "6" each one slot earlier.
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QByteArray>>("order");
    QTest::addColumn<bool>("changed");
    QTest::newRow("the fifth to the second place")
        << 4 << 1 << QList<QByteArray>{"0", "4", "1", "2", "3", "5", "6"} << true;
    QTest::newRow("the fifth to the end")
        << 4 << 6 << QList<QByteArray>{"0", "1", "2", "3", "5", "6", "4"} << true;
    QTest::newRow("the last to the front")
        << 6 << 0 << QList<QByteArray>{"6", "0", "1", "2", "3", "4", "5"} << true;
    QTest::newRow("the first to the end")
        << 0 << 6 << QList<QByteArray>{"1", "2", "3", "4", "5", "6", "0"} << true;
    QTest::newRow("to its neighbour's place, as a swap")
        << 2 << 3 << QList<QByteArray>{"0", "1", "3", "2", "4", "5", "6"} << true;
    QTest::newRow("onto itself changes nothing")
        << 4 << 4 << QList<QByteArray>{"0", "1", "2", "3", "4", "5", "6"} << false;
}

void TestPageList::moveTakesAnEntryToAnySlot()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QByteArray>, order);
    QFETCH(bool, changed);
    PageList list = ListOf(7);
    // The address is kept to show that the entry itself moves, not a copy of it, so a pointer to
    // it still holds after the move.
    const PageEntry* moved = &list[from];
    QCOMPARE(list.Move(from, to), changed);
    QCOMPARE(list.FilePaths(), order);
    QCOMPARE(&list[to], moved);
    VerifyInvariant(list);
}

void TestPageList::followsAPlainModelUnderRandomOperations()
{
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    QRandomGenerator random(20261218);
    PageList list;
    std::vector<QByteArray> model;
    for (int step = 0; step < 20000; ++step) {
        const int choice = static_cast<int>(random.bounded(10));
        const int count = list.PageCount();
        // An empty list has no slot to draw; the 0 goes unused, because the branch below then
        // appends.
        const int slot = count > 0 ? static_cast<int>(random.bounded(count)) : 0;
        if (choice < 3 || count == 0) {
            const QByteArray path = "p" + QByteArray::number(step);
            AppendPath(list, path);
            model.push_back(path);
        } else if (choice < 5) {
            // The list decides whether the model swaps too; a refusal is right only at slot 0.
            if (list.MoveEarlier(list[slot]))
                std::swap(model[slot - 1], model[slot]);
            else
                QCOMPARE(slot, 0);
        } else if (choice < 7) {
            if (list.MoveLater(list[slot]))
                std::swap(model[slot], model[slot + 1]);
            else
                QCOMPARE(slot, count - 1);
        } else if (choice < 8) {
            const int to = static_cast<int>(random.bounded(count));
            QCOMPARE(list.Move(slot, to), slot != to);
            const QByteArray path = model[slot];
            model.erase(model.begin() + slot);
            // Inserting after the erase makes the target a final slot, as in Move. With the last
            // slot as target, the shortened vector's end is exactly the right place.
            model.insert(model.begin() + to, path);
        } else if (choice < 9) {
            list.Remove(list[slot]);
            model.erase(model.begin() + slot);
        } else if (random.bounded(50) == 0) {
            list.Clear();
            model.clear();
        }
        QCOMPARE(list.PageCount(), static_cast<int>(model.size()));
        if (step % 500 == 0)
            VerifyInvariant(list);
    }
    VerifyInvariant(list);
    QCOMPARE(list.FilePaths(), QList<QByteArray>(model.begin(), model.end()));
}

void TestPageList::growsPastAHundredEntries()
{
    PageList list = ListOf(250);
    QCOMPARE(list.PageCount(), 250);
    QCOMPARE(list[249].FilePath, QByteArray("249"));
    VerifyInvariant(list);
}

QTEST_GUILESS_MAIN(TestPageList)
#include "tst_pagelist.moc"
