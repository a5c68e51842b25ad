// The court's codes of procurement that the procurement files write in place of the suite's
// texts. Each answers an empty text for a value that is not on the court's list.
#pragma once

#include <QString>

// Modality of a process (CADLIC.MODLIC: "CCO2", "TOM3", "PP01"...).
QString CodigoModalidade(const QString &modlic);
// Judging criterion (CADLIC.DISCR7: "Menor Preco Global"...).
QString CodigoCriterioJulgamento(const QString &discr7);
// Vehicle of a publication (CADLIC.TIPOPUBL: "Diário Oficial do Estado"...).
QString CodigoVeiculoPublicacao(const QString &tipopubl);
// Role of a commission member (MEMBROS.CARGO), by the word it holds once upper-cased:
// PRESIDENTE, then MEMBRO, then SUPLENTE.
QString CodigoCargoComissao(const QString &cargo);
