// Work on several threads handed back in slot order; a slot whose work throws ends
// only itself, and says so in its own result.
#include "InOrderWorkers.h"

#include <QTest>

#include <array>
#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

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
    void waitingAfterAStopStillGivesTheSlotsResult();
};

void TestInOrderWorkers::resultsComeBackInSlotOrder()
{
    InOrderWorkers<Outcome> workers(
        50, 8,
        [](int slot) {
            return Outcome{true, slot, {}};
        },
        [](int slot, const std::string& what) {
            return Outcome{false, slot, what};
        });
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
        [](int slot, const std::string& what) {
            return Outcome{false, slot, what};
        });
    for (int slot = 0; slot < workers.Count(); ++slot) {
        const Outcome& outcome = workers.Wait(slot);
        QCOMPARE(outcome.slot, slot);
        QCOMPARE(outcome.done, !throwing.contains(slot));
        if (!outcome.done)
            QCOMPARE(QString::fromStdString(outcome.failure), told);
    }
}

void TestInOrderWorkers::waitingAfterAStopStillGivesTheSlotsResult()
{
    // One worker, held in slot 0 until the stop: no worker takes the slots after it.
    constexpr int kSlots = 5;
    std::array<std::atomic<int>, kSlots> worked{};
    std::promise<void> stopped;
    std::shared_future<void> isStopped = stopped.get_future().share();
    InOrderWorkers<Outcome> workers(
        kSlots, 1,
        [&](int slot) {
            ++worked[static_cast<size_t>(slot)];
            if (slot == 0)
                isStopped.wait();
            return Outcome{true, slot, {}};
        },
        [](int slot, const std::string& what) {
            return Outcome{false, slot, what};
        });
    // One waits for the last slot from before the stop, another asks only after it.
    std::future<int> waitedBefore = std::async(std::launch::async,
                                               [&] { return workers.Wait(kSlots - 1).slot; });
    workers.Stop();
    stopped.set_value();
    QCOMPARE(workers.WaitUnlessStopped(2), nullptr);
    for (int slot = 0; slot < kSlots; ++slot) {
        const Outcome& outcome = workers.Wait(slot);
        QVERIFY(outcome.done);
        QCOMPARE(outcome.slot, slot);
    }
    QCOMPARE(waitedBefore.get(), kSlots - 1);
    // Each slot's work was done once, whoever did it.
    for (const std::atomic<int>& times : worked)
        QCOMPARE(times.load(), 1);
}

QTEST_GUILESS_MAIN(TestInOrderWorkers)
#include "tst_inorderworkers.moc"
