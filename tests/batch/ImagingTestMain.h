#pragma once

#include "ImagingSession.h"

#include <QApplication>
#include <QTest>

// A test main that runs the test object with the imaging library started, as the
// program runs it.
#define FOLIVANE_IMAGING_TEST_MAIN(TestObject)                                                  \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        QApplication application(argc, argv);                                                  \
        ImagingSession session;                                                                \
        TestObject test;                                                                       \
        return QTest::qExec(&test, argc, argv);                                                \
    }
