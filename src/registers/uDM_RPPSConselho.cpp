#include "uDM_RPPSConselho.h"

#include "BaseDados.h"
#include "funcoes.h"

TDM_RPPSConselho::TDM_RPPSConselho(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), DSPRPPSConselho(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSConselho"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CdsRPPSConselho, DSPRPPSConselho, QStringLiteral("RPPS_CONSELHO"),
              {QStringLiteral("LABEL"), QStringLiteral("COMBO")}, &Tela.CodEnt,
              {
                  Preenchido(edit, texto, &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")),
                  Preenchido(edit, texto, &Tela.Codigo, QStringLiteral("Campo Código do Conselho Obrigatório!")),
                  Preenchido(edit, texto, &Tela.CPFGestor, QStringLiteral("Campo CPF Gestor Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataCria, QStringLiteral("Campo Data da Criação Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")),
                  Preenchido(edit, texto, &Tela.InstrLeg, QStringLiteral("Campo Instrução Legal Obrigatório!")),
                  Preenchido(QStringLiteral("COMBO"), texto, &Tela.ComboTipo,
                             QStringLiteral("Campo Tipo de Conselho Obrigatório!")),
                  DataSeInformado(&Tela.DataExt, &Tela.InstrExt,
                                  QStringLiteral("Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção "
                                                 "for Informado!")),
              });
    MostraGestorDaLinha(&Tela.LabForFun, QStringLiteral("CPF_GESTOR"), *Qr);
    AbreTabela();
}

TDM_RPPSConselho::~TDM_RPPSConselho() = default;

bool TDM_RPPSConselho::_AchaFornecedor(const QString &cpf, const QString &)
{
    if (AchaGestor(*Qr, cpf, Tela.LabForFun))
        return true;
    LimpaCampo(QStringLiteral("CPF_GESTOR"));
    return false;
}

bool TDM_RPPSConselho::_ValidaCodEnt(const QString &codigo)
{
    if (EstaVazio(codigo) || ExisteEntidade(*Qr, codigo))
        return true;
    LimpaCampo(QStringLiteral("ENTIDADE"));
    return false;
}

bool TDM_RPPSConselho::_ValidaInstLeg(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL"));
    return false;
}

bool TDM_RPPSConselho::_ValidaInst(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"));
    return false;
}
