// Ending the program on request. A quit asked before the event loop runs would be lost, so the
// request is kept and honoured when the loop starts; code that asked must not go on as if the
// program continued (the caller aborts its own operation).
#pragma once

namespace Aplicacao {

void solicitaTermino(int codigo = 1);
bool terminoSolicitado();
int codigoTermino();
void limpaSolicitacao();  // for tests

}  // namespace Aplicacao
