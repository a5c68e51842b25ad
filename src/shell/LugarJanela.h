// Where the program's windows stand and what their frames offer, the same under any window
// manager: a screen or lookup opens centred on the screen, frame included, in the same place
// every time, the whole window inside the screen's work area.
#pragma once

class QWidget;

// From now on, each time the window is shown it is centred on its screen's work area with the
// frame its window manager draws (known once the manager has framed one of the program's
// windows; until then the window is set right as soon as its own frame is known), and made
// smaller where it would not fit.
void CentraAoMostrar(QWidget &janela);

// A window that only its own buttons close: the window manager is asked for a frame without a
// close box, and a manager that draws one all the same (openbox keeps it on every titled window)
// finds its close refused. Before the window is first shown.
void SemCaixaDeFechar(QWidget &janela);
