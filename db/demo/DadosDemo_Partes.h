// Parts of the demonstration municipality written by their own files, each in the generator's
// transaction and after the registers and movements they refer to. Included by the generator.
#pragma once

#include "FbDatabase.h"

namespace demo {

// Revenue receipts and their annulments, procurement processes with their commission,
// bidders, items and contracts, and the changes of the appropriations (additional credits,
// reallocations, changes of resource source) of every month of the year. Reads back the
// entities, allocations, revenue items, bank accounts, creditors and commitments already
// written in tx.
void GeraReceitasLicitacoesCreditos(fb::Transaction &tx, int ano, int escala);

// The assets: streets and districts, a destination and two sectors per unit, assets bought in
// the three years before the exercise and in every month of it, a revaluation or a write-off
// every month. Reads back the creditors already written in tx.
void GeraPatrimonio(fb::Transaction &tx, int ano, int escala);

// The documents around the expense (invoices, bank distribution of the payments, deductions,
// transfers, works, extra-budget expenses and their reversals) and the commitment and creditor
// columns the expense-document files read, with a few ordinary commitments more per month
// (thousands at the larger scales), their annulments and reversals. Reads back the entities,
// allocations, bank accounts, creditors, processes and commitments already written in tx.
void GeraDocumentosDespesa(fb::Transaction &tx, int ano, int escala);

// The approved budget (law, revenue and expense budgets, projects, programmes) and two
// withholding accounts, each with its extra-budget allocation and revenue item numbered as the
// account, their receipts and their payments over by cheque. Reads back the allocations,
// revenue items, bank accounts, creditors, commitments and appropriation changes already
// written in tx. Above escala 1 it adds allocations with movements of their own, so that a
// large scale has thousands of them.
void GeraOrcamento(fb::Transaction &tx, int ano, int escala);

// The pension fund's investments in a savings account, a fund of shares and a multimarket fund
// (their funds registered among the creditors), a second instalment agreement and the revised
// allocation of July. Written last, so that the creditors it adds change no earlier draw.
void GeraInvestimentosRPPS(fb::Transaction &tx, int ano, int escala);

// The city hall's ledger in the court's chart for the first quarter (entries and monthly
// balances), and the court columns it needs on the revenue items and bank accounts. Reads back
// the revenue items, allocations, bank accounts and managing units already written in tx.
void GeraBalanceteContabil(fb::Transaction &tx, int ano);

// Two resource groups without their court code, for the resource-group relation to fill.
void GeraRelacoesCodigos(fb::Transaction &tx, int ano, int escala);

// The pension fund's legislation of the functions and kinds the fund's own rows leave out
// (extinction; ordinance, resolution, normative instruction), published or revoked in January.
void GeraRPPSCadastros(fb::Transaction &tx, int ano);

}  // namespace demo
