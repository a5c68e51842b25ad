#include "uDM_RPPSComite.h"

#include "BaseDados.h"
#include "funcoes.h"

TDM_RPPSComite::TDM_RPPSComite(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), DSPRPPSComite(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSComite"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CdsRPPSComite, DSPRPPSComite, QStringLiteral("RPPS_COMITE"), {QStringLiteral("LABEL")}, &Tela.CodEnt,
              {
                  Preenchido(edit, texto, &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")),
                  Preenchido(edit, texto, &Tela.Codigo, QStringLiteral("Campo Código do Comitê Obrigatório!")),
                  Preenchido(edit, texto, &Tela.CpfGestor, QStringLiteral("Campo CPF Gestor Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataCria, QStringLiteral("Campo Data da Criação Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")),
                  Preenchido(edit, texto, &Tela.InstrLeg, QStringLiteral("Campo Instrução Legal Obrigatório!")),
                  DataSeInformado(&Tela.DataExt, &Tela.InstrExt,
                                  QStringLiteral("Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção "
                                                 "for Informado!")),
              });
    MostraGestorDaLinha(&Tela.labForFun, QStringLiteral("CPF_GESTOR"), *Qr);
    AbreTabela();
}

TDM_RPPSComite::~TDM_RPPSComite() = default;

bool TDM_RPPSComite::_AchaFornecedor(const QString &cpf, const QString &)
{
    return AchaGestor(*Qr, cpf, Tela.labForFun);
}

bool TDM_RPPSComite::_ValidaEntidade(const QString &codigo)
{
    if (EstaVazio(codigo) || ExisteEntidade(*Qr, codigo))
        return true;
    LimpaCampo(QStringLiteral("ENTIDADE"));
    return false;
}

bool TDM_RPPSComite::_ValidaInstLegal(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL"));
    return false;
}

bool TDM_RPPSComite::_ValidaInstExtincao(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"));
    return false;
}
