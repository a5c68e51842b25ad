// main() of the widget tests: the tests need a QApplication; no window is ever shown on a
// display (QT_QPA_PLATFORM=offscreen unless the caller chose another platform).
#include "MotorDoTeste.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    IsolaMotorDoTeste();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
