// What the generation screen and its window-less twin (TelaSemJanela) share: the items of the
// drop-down lists, the file checkboxes built from the layout table, and the rules that tie
// the file checkboxes to their groups and hand the choices to the engine before a run.
// Every routine works on the checkboxes and fields found by name under the screen's root, so
// the real form and the window-less controls run the very same code.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QObject;
class QWidget;
class TDM_GerarArquivos;
struct LayoutSIM;

// Items of the screen's drop-down lists, in their order.
const QStringList &ItensMesSIM();
const QStringList &ItensTipoEnvio();
const QStringList &ItensResponsavel();
const QStringList &ItensTipoBalancete();
// The kind filter of the error page: "Erros", "Advertências", "Erros e Advertências" and an
// empty fourth item; the third is chosen when the screen opens.
const QStringList &ItensFiltroErro();
// Captions of the fourteen group checkboxes, in the order of GruposSIM().
QString LegendaGrupo(const QString &grupo);

// The layouts that have a file checkbox (86: every layout but the contabil balances 305 to
// 308), in the order the screen shows them: by layout code.
std::vector<const LayoutSIM *> LayoutsComCaixa();

// The file checkbox of a layout under `pai`: named "ch" + letters + extension + code in lower
// case, captioned and hinted as the layout table has it, ticked.
QCheckBox *CriaCaixaArquivo(const LayoutSIM &layout, QWidget *pai);
// True for a checkbox made by CriaCaixaArquivo; false for the group checkboxes, "Marcar
// Todos", "Marcar/Desmarcar Todos.", "Zipar Arquivos Gerados?" and "Fazer Dados Consolidados".
bool EhCaixaArquivo(const QCheckBox *caixa);
// The group checkbox a file checkbox follows: "Check" + characters 5-7 of its caption in
// capitals ("GE. BAS 101 - Gestores" -> "CheckBAS").
QString GrupoDaLegenda(const QString &legenda);

// "Marcar/Desmarcar Todos.": every checkbox under `tela` whose caption holds "(VETADO)" is
// cleared and disabled; every other file checkbox takes the tick state of its group.
void SincronizaCaixasArquivos(const QObject *tela);

// Counts the ticked file checkboxes under `tela` into the engine's _QtdProc (added to what it
// holds) and lists them in _ListaEtiquetas (" | GEBAS101 | ORBAS103 ...", emptied first).
void MontaListaEtiquetas(const QObject *tela, TDM_GerarArquivos &motor);

// Copies the texts of the month, responsibility, send-type and balance-type combos and of the
// municipality and entity edits under `tela` into the engine's fields, and the municipality
// code, reduced to three characters as the entity lookup gives it, into _CodMunicipio.
void CopiaEscolhas(const QObject *tela, TDM_GerarArquivos &motor);

// The municipality code as every line carries it: one to three digits padded with zeros to
// three; any other text trimmed and left for the run to refuse.
QString CodigoMunicipio(const QString &texto);
// Three digits 0 to 9, as the court numbers the municipalities.
bool CodigoMunicipioValido(const QString &codigo);
