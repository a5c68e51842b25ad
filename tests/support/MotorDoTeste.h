// Every test program runs the embedded engine in a folder of its own (its root and lock folder),
// removed when it ends: a test never shares the engine's files with another test program, nor
// with the programs of the machine, so that a process killed inside the engine (by a test, or by
// a timeout) can hold up only its own test. The programs a test starts inherit the folder
// (PRALM_PASTA_MOTOR) and set their engine up in it by themselves.
#pragma once

#include <QString>

// Called first thing by the tests' main(). Also clears the folders of test programs that are gone.
void IsolaMotorDoTeste();
// The folder chosen for this test program.
QString PastaMotorDoTeste();
