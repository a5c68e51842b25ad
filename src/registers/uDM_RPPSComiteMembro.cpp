#include "uDM_RPPSComiteMembro.h"

#include "BaseDados.h"
#include "funcoes.h"

TDM_RPPSComiteMembro::TDM_RPPSComiteMembro(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), DSPRPPSComMem(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSComiteMembro"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CdsRPPSComMem, DSPRPPSComMem, QStringLiteral("RPPS_COMITE_MEMBROS"), {}, &Tela.CodComite,
              {
                  Preenchido(edit, texto, &Tela.CodComite, QStringLiteral("Campo Código do Comitê Obrigatório!")),
                  Preenchido(edit, texto, &Tela.Codigo, QStringLiteral("Campo Código do Membro Obrigatório!")),
                  Preenchido(edit, texto, &Tela.CPF, QStringLiteral("Campo CPF do Membro Obrigatório!")),
                  CPFValido(&Tela.CPF, QStringLiteral("CPF do Membro Inválido!")),
                  Preenchido(edit, texto, &Tela.Nome, QStringLiteral("Campo Nome do Membro Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataAdm, QStringLiteral("Campo Data da Admissão Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")),
                  Preenchido(edit, texto, &Tela.InstrLeg, QStringLiteral("Campo Instrução Legal Obrigatório!")),
              });
    AbreTabela();
}

TDM_RPPSComiteMembro::~TDM_RPPSComiteMembro() = default;

bool TDM_RPPSComiteMembro::_ValidaCodComite(const QString &codigo)
{
    if (EstaVazio(codigo)
        || Procura(*Qr, QStringLiteral("select COD_COMITE from RPPS_COMITE where COD_COMITE = :VALOR"), CodigoInteiro(codigo)))
        return true;
    LimpaCampo(QStringLiteral("COD_COMITE"));
    return false;
}

bool TDM_RPPSComiteMembro::_ValidaInstLegal(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL"));
    return false;
}
