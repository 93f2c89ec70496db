// Waiting in widget tests: the event loop runs until a condition holds or five seconds
// pass, and the condition is then checked as QCOMPARE or QVERIFY check it, with their
// messages. Qt's QTRY_COMPARE and QTRY_VERIFY do the same, but in Qt 6.8 they narrow a
// millisecond count to int inside the test's own code, which the project's warnings reject.
#pragma once

#include <QTest>

#define WAIT_COMPARE(actual, expected)                                          \
  do {                                                                          \
    static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); })); \
    QCOMPARE(actual, expected);                                                 \
  } while (false)

#define WAIT_VERIFY(condition)                                                 \
  do {                                                                         \
    static_cast<void>(QTest::qWaitFor([&]() -> bool { return (condition); })); \
    QVERIFY(condition);                                                        \
  } while (false)
