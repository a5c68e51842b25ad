#include "URPPSComiteMembro.h"

#include "BaseDados.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "funcoes.h"
#include "uDM_RPPSComiteMembro.h"

TFrmRPPSComiteMembro *FrmRPPSComiteMembro = nullptr;

TFrmRPPSComiteMembro::TFrmRPPSComiteMembro(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSComiteMembro"), QStringLiteral("Membros do Comitê do RPPS"),
                       QStringLiteral("Digitação de Membros do Comitê do RPPS"), parent)
{
    CodComite = Texto(QStringLiteral("CodComite"), QStringLiteral("Cód. Comitê"), QStringLiteral("COD_COMITE"));
    LocComite = BotaoPesquisa(QStringLiteral("LocComite"), CodComite);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Membro"), QStringLiteral("COD_MEMBRO"), 10);
    CPF = Texto(QStringLiteral("CPF"), QStringLiteral("CPF do Membro"), QStringLiteral("CPF"));
    Nome = Texto(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    Endereco = Texto(QStringLiteral("Endereco"), QStringLiteral("Endereço"), QStringLiteral("ENDERECO"));
    Email = Texto(QStringLiteral("Email"), QStringLiteral("E-Mail"), QStringLiteral("EMAIL"));
    DBEdit3 = Texto(QStringLiteral("DBEdit3"), QStringLiteral("Telefone"), QStringLiteral("TELEFONE"));
    DataAdm = Data(QStringLiteral("DataAdm"), QStringLiteral("Data Admissão"), QStringLiteral("DATA_ADMISSAO"), 1);
    DataDem = Data(QStringLiteral("DataDem"), QStringLiteral("Data Demissão"), QStringLiteral("DATA_DEMISSAO"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 1);
    DataExt = Data(QStringLiteral("DataExt"), QStringLiteral("Data Public. Extinção"),
                   QStringLiteral("DATA_PUBL_EXTINCAO"), 1);
    InstrLeg = Texto(QStringLiteral("InstrLeg"), QStringLiteral("Cód. Instrum. Legal"), QStringLiteral("NUM_INSTR_LEGAL"),
                     0, true, 1);
    btnPesqLeg = BotaoPesquisa(QStringLiteral("btnPesqLeg"), InstrLeg);
    for (QWidget *codigo : {static_cast<QWidget *>(Codigo), static_cast<QWidget *>(CodComite),
                            static_cast<QWidget *>(InstrLeg)})
        SoDigitos(codigo);

    _DM_RPPSComiteMembro = new TDM_RPPSComiteMembro(this);
    auto &t = _DM_RPPSComiteMembro->Tela;
    t.CodComite = CodComite;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.CPF = CPF;
    t.Nome = Nome;
    t.DataAdm = DataAdm;
    t.DataRef = DataRef;
    t.InstrLeg = InstrLeg;
    t.Btnincluir = BtnIncluir;
    Liga(_DM_RPPSComiteMembro,
         {{QStringLiteral("COD_MEMBRO"), QStringLiteral("Cód. Membro")},
          {QStringLiteral("COD_COMITE"), QStringLiteral("Cód. Comitê")},
          {QStringLiteral("CPF"), QStringLiteral("CPF Membro")},
          {QStringLiteral("NOME"), QStringLiteral("Nome")},
          {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
          {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
          {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
          {QStringLiteral("DATA_ADMISSAO"), QStringLiteral("Data Admissão")},
          {QStringLiteral("DATA_DEMISSAO"), QStringLiteral("Data Demissão")},
          {QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instr. Legal")},
          {QStringLiteral("DATA_PUBL_EXTINCAO"), QStringLiteral("Data Publ. Extinção")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")}},
         CodComite);

    AoSair(CodComite, [this] { CodComiteExit(); });
    for (TDBEdit *e : {CPF, Nome, Endereco, Email, DBEdit3})
        AoSair(e, [this] { CPFExit(); });
    AoSair(InstrLeg, [this] { InstrLegExit(); });
    connect(LocComite, &QToolButton::clicked, this, &TFrmRPPSComiteMembro::LocComiteClick);
    connect(btnPesqLeg, &QToolButton::clicked, this, &TFrmRPPSComiteMembro::BtnPesqLegClick);
}

TFrmRPPSComiteMembro::~TFrmRPPSComiteMembro()
{
    if (FrmRPPSComiteMembro == this)
        FrmRPPSComiteMembro = nullptr;
}

void TFrmRPPSComiteMembro::CodComiteExit()
{
    if (!EstaVazio(CodComite->text()) && !_DM_RPPSComiteMembro->_ValidaCodComite(CodComite->text()))
        LocComiteClick();
}

void TFrmRPPSComiteMembro::CPFExit()
{
    if (dm->CheckCPF.IsValid(CPF->text()))
        return;
    MensagemOk(QStringLiteral("CPF do Membro Inválido!"));
    CPF->setFocus(Qt::OtherFocusReason);
}

void TFrmRPPSComiteMembro::InstrLegExit()
{
    if (!EstaVazio(InstrLeg->text()) && !_DM_RPPSComiteMembro->_ValidaInstLegal(InstrLeg->text()))
        BtnPesqLegClick();
}

void TFrmRPPSComiteMembro::LocComiteClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Comitês - Pesquisa por CPF Gestor"),
                 QStringLiteral(" select CO.COD_COMITE as Codigo_Comite, CO.ENTIDADE as Entidade, CO.DATA_CRIACAO as "
                                "Data_Criacao,    CO.CPF_GESTOR as CPF_Gestor, CO.NUM_INSTR_LEGAL as "
                                "Numero_Instrumento_Legal,    CO.NUM_INSTR_LEGAL_EXTINCAO as Numero_Inst_Legal_Extincao, "
                                "CO.DATA_EXTINCAO as Data_Extincao,    CO.DATA_REF as Data_Referencia  from RPPS_COMITE CO  "
                                "ORDER by Codigo_Comite"),
                 QStringLiteral("Codigo_Comite"), QStringLiteral("COD_COMITE"), CodComite);
}

void TFrmRPPSComiteMembro::BtnPesqLegClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Instruções Legais"),
                 QStringLiteral(" select RP.NUM_INSTR_LEGAL as Numero_Inst_Legal, RP.DATA_PUBL as Data_Publicacao, "
                                "RP.FUNCAO as Funcao,    RP.EMENTA as Ementario, RP.TIPO as Tipo, RP.NUM_LEGIS_REVOG as "
                                "Numero_Legis_Revog,    RP.DATA_LEGIS_REVOG as Data_Legis_Revog  from RPPS_LEGISLACAO RP  "
                                "order by RP.NUM_INSTR_LEGAL"),
                 QStringLiteral("Numero_Inst_Legal"), QStringLiteral("NUM_INSTR_LEGAL"), InstrLeg);
}
