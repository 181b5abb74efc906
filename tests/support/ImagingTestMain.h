#pragma once

#include "ImagingSession.h"

#include <QApplication>
#include <QTest>

// A test main that runs the test object as the program runs it: the imaging library
// started first, then the application object (a QApplication, or the program's own
// where the test needs what it sets up), both for the whole run.
#define FOLIVANE_IMAGING_TEST_MAIN_IN(TestObject, Application)                                  \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        const ImagingSession imaging;                                                          \
        Application application(argc, argv);                                                   \
        TestObject test;                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&test, argc, argv);                                                \
    }
#define FOLIVANE_IMAGING_TEST_MAIN(TestObject) FOLIVANE_IMAGING_TEST_MAIN_IN(TestObject, QApplication)
