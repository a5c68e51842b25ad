// The screens the program gives its main window, and the register data modules it creates
// at start-up: shared by the program's main and the screen tests, which open every one.
#pragma once

class TFrmPrincipalPRALM;
class TModulosIniciais;

// Binds each launcher button and menu entry that opens a screen to that screen's maker.
void DefineTelas(TFrmPrincipalPRALM &janela);
// The register data modules the main block creates, in their order.
void DefineModulosIniciais(TModulosIniciais &modulos);
