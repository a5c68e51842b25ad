#include "URPPSConselhoMembro.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "funcoes.h"
#include "uDM_RPPSConselhoMembro.h"

TFrmRPPSConselhoMembro *FrmRPPSConselhoMembro = nullptr;

TFrmRPPSConselhoMembro::TFrmRPPSConselhoMembro(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSConselhoMembro"), QStringLiteral("Membros do Conselho do RPPS"),
                       QStringLiteral("Digitação de Membros do Conselho do RPPS"), parent)
{
    CodConselho = Texto(QStringLiteral("CodConselho"), QStringLiteral("Cód. Conselho"), QStringLiteral("COD_CONSELHO"));
    LocConselho = BotaoPesquisa(QStringLiteral("LocConselho"), CodConselho);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Membro"), QStringLiteral("COD_MEMBROS"), 10);
    CPF = Texto(QStringLiteral("CPF"), QStringLiteral("CPF do Membro"), QStringLiteral("CPF"));
    Nome = Texto(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    Endereco = Texto(QStringLiteral("Endereco"), QStringLiteral("Endereço"), QStringLiteral("ENDERECO"));
    Email = Texto(QStringLiteral("Email"), QStringLiteral("E-Mail"), QStringLiteral("EMAIL"));
    DBEdit3 = Texto(QStringLiteral("DBEdit3"), QStringLiteral("Telefone"), QStringLiteral("TELEFONE"));
    DataAdm = Data(QStringLiteral("DataAdm"), QStringLiteral("Data Admissão"), QStringLiteral("DATA_ADMISSAO"), 1);
    DataDem = Data(QStringLiteral("DataDem"), QStringLiteral("Data Demissão"), QStringLiteral("DATA_DEMISSAO"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 1);
    ComboTipo = Combo(QStringLiteral("ComboTipo"), QStringLiteral("Representatividade do Conselho"),
                      QStringLiteral("TIPO_REPRES"),
                      {{QStringLiteral("1 - Poder Executivo"), QStringLiteral("1")},
                       {QStringLiteral("2 - Poder Legislativo"), QStringLiteral("2")},
                       {QStringLiteral("3 - Servidores Ativos"), QStringLiteral("3")},
                       {QStringLiteral("4 - Servidores Inativos"), QStringLiteral("4")},
                       {QStringLiteral("9 - Outros"), QStringLiteral("9")}},
                      1);

    _DM_RPPSConselhoMembro = new TDM_RPPSConselhoMembro(this);
    auto &t = _DM_RPPSConselhoMembro->Tela;
    t.CodConselho = CodConselho;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.CPF = CPF;
    t.Nome = Nome;
    t.DataAdm = DataAdm;
    t.DataRef = DataRef;
    t.Btnincluir = BtnIncluir;
    t.ComboTipo = ComboTipo;
    Liga(_DM_RPPSConselhoMembro,
         {{QStringLiteral("COD_MEMBROS"), QStringLiteral("Cód. Membro")},
          {QStringLiteral("COD_CONSELHO"), QStringLiteral("Cód. Conselho")},
          {QStringLiteral("CPF"), QStringLiteral("CPF Membro")},
          {QStringLiteral("NOME"), QStringLiteral("Nome")},
          {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
          {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
          {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
          {QStringLiteral("DATA_ADMISSAO"), QStringLiteral("Data Admissão")},
          {QStringLiteral("DATA_DEMISSAO"), QStringLiteral("Data Demissão")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")},
          {QStringLiteral("TIPO_REPRES"), QStringLiteral("Represent. Conselho")}},
         CodConselho);

    AoSair(CodConselho, [this] { CodConselhoExit(); });
    for (TDBEdit *e : {CPF, Nome, Endereco, Email, DBEdit3})
        AoSair(e, [this] { CPFExit(); });
    connect(LocConselho, &QToolButton::clicked, this, &TFrmRPPSConselhoMembro::LocConselhoClick);
}

TFrmRPPSConselhoMembro::~TFrmRPPSConselhoMembro()
{
    if (FrmRPPSConselhoMembro == this)
        FrmRPPSConselhoMembro = nullptr;
}

void TFrmRPPSConselhoMembro::CodConselhoExit()
{
    if (!_DM_RPPSConselhoMembro->_ValidaConselho(CodConselho->text()))
        LocConselhoClick();
}

void TFrmRPPSConselhoMembro::CPFExit()
{
    _DM_RPPSConselhoMembro->_ValidaCPF(CPF->text());
}

void TFrmRPPSConselhoMembro::LocConselhoClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Conselhos"), QStringLiteral("SELECT * FROM RPPS_CONSELHO ORDER BY COD_CONSELHO"),
                 QStringLiteral("COD_CONSELHO"), QStringLiteral("COD_CONSELHO"), CodConselho);
}
