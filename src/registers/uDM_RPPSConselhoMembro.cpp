#include "uDM_RPPSConselhoMembro.h"

#include "BaseDados.h"
#include "funcoes.h"

TDM_RPPSConselhoMembro::TDM_RPPSConselhoMembro(QObject *dono)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), DSPRPPSConsMem(dm->Conexao)
{
    setObjectName(QStringLiteral("DM_RPPSConselhoMembro"));
    const QString edit = QStringLiteral("EDIT"), texto = QStringLiteral("PEGA_TEXTO"), data = QStringLiteral("DATE_PEGA_TEXTO");
    Configura(CdsRPPSConsMem, DSPRPPSConsMem, QStringLiteral("RPPS_CONSELHO_MEMBROS"), {QStringLiteral("COMBO")},
              &Tela.CodConselho,
              {
                  Preenchido(edit, texto, &Tela.CodConselho, QStringLiteral("Campo Código do Conselho Obrigatório!")),
                  Preenchido(edit, texto, &Tela.Codigo, QStringLiteral("Campo Código do Membro Obrigatório!")),
                  Preenchido(edit, texto, &Tela.CPF, QStringLiteral("Campo CPF do Membro Obrigatório!")),
                  CPFValido(&Tela.CPF, QStringLiteral("CPF do Membro Inválido!"), QStringLiteral("CPF")),
                  Preenchido(QStringLiteral("COMBO"), texto, &Tela.ComboTipo,
                             QStringLiteral("Campo Representatividade do Conselho Obrigatório!")),
                  Preenchido(edit, texto, &Tela.Nome, QStringLiteral("Campo Nome do Membro Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataAdm, QStringLiteral("Campo Data da Admissão Obrigatório!")),
                  Preenchido(edit, data, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")),
              });
    AbreTabela();
}

TDM_RPPSConselhoMembro::~TDM_RPPSConselhoMembro() = default;

bool TDM_RPPSConselhoMembro::_ValidaConselho(const QString &codigo)
{
    return EstaVazio(codigo)
        || Procura(*Qr, QStringLiteral("select COD_CONSELHO from RPPS_CONSELHO where COD_CONSELHO = :VALOR"),
                   CodigoInteiro(codigo));
}

void TDM_RPPSConselhoMembro::_ValidaCPF(const QString &cpf)
{
    if (dm->CheckCPF.IsValid(cpf))
        return;
    MensagemOk(QStringLiteral("CPF do Membro Inválido!"));
    LimpaCampo(QStringLiteral("CPF"));
    AcaoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), Tela.CPF);
}
