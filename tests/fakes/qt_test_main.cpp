// The main of every test program that needs Qt's application object: the
// build says which (TEST_QT_APP: 0 core, 1 gui, 2 widgets), on which
// platform (TEST_QT_PLATFORM), and whether the program keeps off the
// session bus unless the test gives it one (TEST_QT_NO_BUS).

#include <gtest/gtest.h>

#if TEST_QT_APP == 2
#include <QApplication>
#elif TEST_QT_APP == 1
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
#ifdef TEST_QT_PLATFORM
    qputenv("QT_QPA_PLATFORM", TEST_QT_PLATFORM);
#endif
#ifdef TEST_QT_NO_BUS
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
#if TEST_QT_APP == 2
    QApplication app(argc, argv);
#elif TEST_QT_APP == 1
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
