#pragma once

#include <mutex>

// The cores of one save, shared between its slots and the pictures within them: a slot
// that is being worked on holds one; a file of several pictures borrows those that no
// slot holds, to decode its pictures side by side. Safe from any thread.
class CoreShare {
public:
    explicit CoreShare(int cores) : free_(cores) {}

    // Holds one core for the scope of a slot's work (it may wait for none).
    class Slot {
    public:
        explicit Slot(CoreShare& share) : share_(share) { share.Take(1); }
        ~Slot() { share_.Give(1); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        CoreShare& share_;
    };

    // Up to `wanted` of the cores free at this moment, for the scope; Count() says how
    // many were had, possibly none.
    class Loan {
    public:
        Loan(CoreShare& share, int wanted) : share_(share), count_(share.Borrow(wanted)) {}
        ~Loan() { share_.Give(count_); }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        int Count() const { return count_; }

    private:
        CoreShare& share_;
        const int count_;
    };

private:
    void Take(int cores)
    {
        std::lock_guard lock(mutex_);
        free_ -= cores;
    }
    void Give(int cores)
    {
        std::lock_guard lock(mutex_);
        free_ += cores;
    }
    int Borrow(int wanted)
    {
        std::lock_guard lock(mutex_);
        const int had = wanted < free_ ? wanted : free_ > 0 ? free_ : 0;
        free_ -= had;
        return had;
    }

    std::mutex mutex_;
    int free_;
};
