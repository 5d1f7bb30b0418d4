#pragma once

// Several test files compiled as one translation unit and linked as one program (see
// jol_add_folder_tests): their headers are parsed, and the inline code of those headers made,
// once per batch instead of once per file. Each file keeps its class and its QTEST_MAIN line;
// here that line registers the file's entry under its old program name, and the program's
// main() runs the one entry named by its first argument, so each file still runs in a process
// of its own, exactly as when it was a program by itself.
#include "support/testprograms.h"

#include <QtTest>

#define JOL_TEST_CAT_(a, b) a##b
#define JOL_TEST_CAT(a, b) JOL_TEST_CAT_(a, b)

// JOL_TEST_PROGRAM is set by the generated batch source before it includes each file.
#define JOL_TEST_REGISTER_(TestObject, body)                                                       \
    static int JOL_TEST_CAT(jolTestMain_, TestObject)(int argc, char *argv[]) { body }           \
    static const bool JOL_TEST_CAT(jolTestAdded_, TestObject) =                                   \
        JolTestPrograms::add(JOL_TEST_PROGRAM, JOL_TEST_CAT(jolTestMain_, TestObject));

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) JOL_TEST_REGISTER_(TestObject, QTEST_MAIN_IMPL(TestObject))

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject)                                                             \
    JOL_TEST_REGISTER_(TestObject,                                                                 \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        QCoreApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);)

#undef QTEST_APPLESS_MAIN
#define QTEST_APPLESS_MAIN(TestObject)                                                             \
    JOL_TEST_REGISTER_(TestObject,                                                                 \
        TESTLIB_SELFCOVERAGE_START(TestObject)                                                     \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);)
