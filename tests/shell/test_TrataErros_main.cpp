// main() of the error-translation tests: the program's own application class, so that the tests
// see exceptions that escape event handlers reach the handler as they do in the program.
#include "MotorDoTeste.h"
#include "uAppException.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The engine in a folder of this test program's own, as every other test program's.
    IsolaMotorDoTeste();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
