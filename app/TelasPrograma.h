// The screens the program gives its main window, and the register data modules it creates
// at start-up: shared by the program's main and the screen tests, which open every one.
#pragma once

#include "Messenger.h"

#include <functional>

class TFrmPrincipalPRALM;
class TModulosIniciais;

// Binds each launcher button and menu entry that opens a screen to that screen's maker. Closing
// the main window during a generation run then stops the run as "Cancelar" does; the main window
// closes once the run has ended.
void DefineTelas(TFrmPrincipalPRALM &janela);
// The register data modules the main block creates, in their order.
void DefineModulosIniciais(TModulosIniciais &modulos);
// Ends the program as closing its main window does, whatever the user is doing then (a system
// shutdown, a closed session): each window open over the main window is closed as its own close
// box closes it, the topmost first (an edit in progress is cancelled so; a box that cannot be
// closed so is answered as Esc), a generation run stops after the file it is writing, then, once
// the run has ended, the main window closes. Called from the event loop; it goes on by itself
// from there until the main window is closed. Called again meanwhile, it changes nothing.
void FechaComoAJanelaPrincipal(TFrmPrincipalPRALM &janela);
// The boxes once a signal asked the program to end (`sinalRecebido` says so), when nobody may be
// there to answer them (a system shutdown, a closed session): what a box would say goes to
// standard error ("[title] text") and a question is answered as Esc answers it. Until then the
// boxes go to `naTela`; one already there when the signal comes, closed by
// FechaComoAJanelaPrincipal, is written to standard error as well.
Messenger::Apresentador ApresentadorAtentoASinais(Messenger::Apresentador naTela, std::function<bool()> sinalRecebido);
