// main() of the tests that need no QApplication.
#include "MotorDoTeste.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    IsolaMotorDoTeste();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
