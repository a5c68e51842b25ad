// Where the program's windows stand and what their frames offer, the same under any window
// manager: a screen or lookup opens centred on the screen, frame included, in the same place
// every time, the whole window inside the screen's work area, and wide enough for its title.
#pragma once

class QWidget;

// From now on, each time the window is shown it is centred on its screen's work area with the
// frame its window manager draws (known once the manager has framed one of the program's
// windows; until then the window is set right as soon as its own frame is known), and made
// smaller where it would not fit. It is also made wide enough for its title (AlargaParaOTitulo).
void CentraAoMostrar(QWidget &janela);

// The width a window needs for its window manager to show its title whole: the title as the
// desktop shows it (the program's name after it), in the bold of the title bars' font, and the
// room of the frame's icon and buttons beside it; never more than the screen's work area.
int LarguraParaOTitulo(const QWidget &janela);

// From now on, each time the window is shown it is made at least LarguraParaOTitulo wide; a
// message box gets that room in its own layout, which it sizes itself by.
void AlargaParaOTitulo(QWidget &janela);

// A window that only its own buttons close: the window manager is asked for a frame without a
// close box, and a manager that draws one all the same (openbox keeps it on every titled window)
// finds its close refused. Before the window is first shown.
void SemCaixaDeFechar(QWidget &janela);

// From now on the window's titles go to the window manager as they stand: without the program's
// name that the toolkit puts after a window's own, for a window whose titles name the program
// themselves (the main window: "PRALM [2012] - [Gera Arquivo TXT]" while a screen is open in it).
void TituloSemONomeDoPrograma(QWidget &janela);
