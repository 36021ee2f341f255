// The tests of a folder share one executable (xh_add_test in cmake/XhHelpers.cmake), so a test
// file's QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN makes the entry
// xhTestEntry_<TestClass> instead of main(); the executable's main() picks the entry by the
// test's name. The body is Qt Test's own. This header is part of the tests' precompiled header
// (or a forced include without one), so test files keep the usual Qt Test macros.
#pragma once

#include <QTest>

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                            \
    int xhTestEntry_##TestObject(int argc, char *argv[])                                                              \
    {                                                                                                                  \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                            \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// For a test that runs under an application object of its own class instead of QApplication
// (in place of a main() of its own): XH_TEST_MAIN_APP(TstApplication, Application).
#define XH_TEST_MAIN_APP(TestObject, AppClass)                                                                         \
    int xhTestEntry_##TestObject(int argc, char *argv[])                                                              \
    {                                                                                                                  \
        AppClass app(argc, argv);                                                                                      \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
