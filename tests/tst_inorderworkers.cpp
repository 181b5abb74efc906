// Work on several threads handed back in slot order; a slot whose work throws ends
// only itself, and says so in its own result.
#include "InOrderWorkers.h"

#include <QTest>

#include <stdexcept>
#include <string>

namespace {

struct Outcome {
    bool done = false;
    int slot = -1;
    std::string failure;
};

struct NotAStandardException {};

} // namespace

class TestInOrderWorkers : public QObject {
    Q_OBJECT
private slots:
    void resultsComeBackInSlotOrder();
    void aThrowingSlotFailsAloneAndTheOthersGoOn_data();
    void aThrowingSlotFailsAloneAndTheOthersGoOn();
};

void TestInOrderWorkers::resultsComeBackInSlotOrder()
{
    InOrderWorkers<Outcome> workers(
        50, 8, [](int slot) { return Outcome{true, slot, {}}; },
        [](int slot, const std::string& what) { return Outcome{false, slot, what}; });
    for (int slot = 0; slot < workers.Count(); ++slot) {
        const Outcome& outcome = workers.Wait(slot);
        QVERIFY(outcome.done);
        QCOMPARE(outcome.slot, slot);
    }
}

void TestInOrderWorkers::aThrowingSlotFailsAloneAndTheOthersGoOn_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("told");
    QTest::newRow("a standard exception gives its text") << true << "out of patience";
    QTest::newRow("anything else gives an empty text") << false << "";
}

void TestInOrderWorkers::aThrowingSlotFailsAloneAndTheOthersGoOn()
{
    // Left alone, an exception on a worker thread ends the whole program.
    QFETCH(bool, standard);
    QFETCH(QString, told);
    const QList<int> throwing{3, 4, 11};
    InOrderWorkers<Outcome> workers(
        12, 4,
        [&](int slot) {
            if (throwing.contains(slot)) {
                if (standard)
                    throw std::runtime_error("out of patience");
                throw NotAStandardException{};
            }
            return Outcome{true, slot, {}};
        },
        [](int slot, const std::string& what) { return Outcome{false, slot, what}; });
    for (int slot = 0; slot < workers.Count(); ++slot) {
        const Outcome& outcome = workers.Wait(slot);
        QCOMPARE(outcome.slot, slot);
        QCOMPARE(outcome.done, !throwing.contains(slot));
        if (!outcome.done)
            QCOMPARE(QString::fromStdString(outcome.failure), told);
    }
}

QTEST_GUILESS_MAIN(TestInOrderWorkers)
#include "tst_inorderworkers.moc"
