#pragma once

#include "ImagingSession.h"

#include <QApplication>
#include <QTest>

// The one test main of the tests that use the imaging library. It runs the test object
// as the program runs it: the imaging library started first, then the application
// object (a QApplication, or the program's own where the test needs what that sets up),
// both for the whole run. `Prepare`, a function returning whether it succeeded, comes
// before both, for what must be in place before any thread starts.
#define FOLIVANE_IMAGING_TEST_MAIN_WITH(TestObject, Application, Prepare)                                    \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        if (!Prepare())                                                                                      \
            return 1;                                                                                        \
        const ImagingSession imaging;                                                                        \
        Application application(argc, argv);                                                                 \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

inline bool NothingToPrepare()
{
    return true;
}

#define FOLIVANE_IMAGING_TEST_MAIN_IN(TestObject, Application)                                               \
    FOLIVANE_IMAGING_TEST_MAIN_WITH(TestObject, Application, NothingToPrepare)
#define FOLIVANE_IMAGING_TEST_MAIN(TestObject) FOLIVANE_IMAGING_TEST_MAIN_IN(TestObject, QApplication)
