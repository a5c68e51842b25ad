#include "URPPSConselho.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "funcoes.h"
#include "uDM_RPPSConselho.h"

#include <QLabel>

TFrmRPPSConselho *FrmRPPSConselho = nullptr;

namespace {

const QString kSqlInstrumentos = QStringLiteral(
    " select NUM_INSTR_LEGAL as Num_Instrumento_Legal, DATA_PUBL as Data_Publicacao, FUNCAO, EMENTA as Ementario,    "
    "TIPO as TIPO, NUM_LEGIS_REVOG, DATA_LEGIS_REVOG from RPPS_LEGISLACAO  order by NUM_INSTR_LEGAL");

}  // namespace

TFrmRPPSConselho::TFrmRPPSConselho(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSConselho"), QStringLiteral("Conselho do RPPS"),
                       QStringLiteral("Digitação do Conselho do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Conselho"), QStringLiteral("COD_CONSELHO"), 10);
    CPFGestor = Texto(QStringLiteral("CPFGestor"), QStringLiteral("CPF do Gestor"), QStringLiteral("CPF_GESTOR"));
    btnPesqForFun = BotaoPesquisa(QStringLiteral("btnPesqForFun"), CPFGestor);
    LabForFun = RotuloNome(QStringLiteral("LabForFun"), CPFGestor);
    ComboTipo = Combo(QStringLiteral("ComboTipo"), QStringLiteral("Tipo de Conselho"), QStringLiteral("TIPO_CONSELHO"),
                      {{QStringLiteral("F - Conselho Fiscal"), QStringLiteral("F")},
                       {QStringLiteral("A - Conselho Administrativo/Previdenciário"), QStringLiteral("A")}});
    DataCria = Data(QStringLiteral("DataCria"), QStringLiteral("Data Criação"), QStringLiteral("DATA_CRIACAO"), 1);
    DataExt = Data(QStringLiteral("DataExt"), QStringLiteral("Data da Extinção"), QStringLiteral("DATA_EXTINCAO"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 1);
    InstrLeg = Texto(QStringLiteral("InstrLeg"), QStringLiteral("Cód. Instrum. Legal"), QStringLiteral("NUM_INSTR_LEGAL"),
                     0, true, 1);
    btnPesqLeg = BotaoPesquisa(QStringLiteral("btnPesqLeg"), InstrLeg);
    InstrExt = Texto(QStringLiteral("InstrExt"), QStringLiteral("Cód. Instrum. Extinção"),
                     QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), 0, true, 1);
    btnPesqExt = BotaoPesquisa(QStringLiteral("btnPesqExt"), InstrExt);

    _DM_RPPSConselho = new TDM_RPPSConselho(this);
    auto &t = _DM_RPPSConselho->Tela;
    t.CodEnt = CodEnt;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.DataRef = DataRef;
    t.InstrLeg = InstrLeg;
    t.Btnincluir = BtnIncluir;
    t.CPFGestor = CPFGestor;
    t.DataCria = DataCria;
    t.ComboTipo = ComboTipo;
    t.InstrExt = InstrExt;
    t.DataExt = DataExt;
    t.LabForFun = LabForFun;
    Liga(_DM_RPPSConselho,
         {{QStringLiteral("COD_CONSELHO"), QStringLiteral("Cód. Conselho")},
          {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
          {QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação")},
          {QStringLiteral("CPF_GESTOR"), QStringLiteral("CPF Gestor")},
          {QStringLiteral("TIPO_CONSELHO"), QStringLiteral("Tipo de Conselho")},
          {QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instr. Legal")},
          {QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), QStringLiteral("Nº Instr. Extinção")},
          {QStringLiteral("DATA_EXTINCAO"), QStringLiteral("Data Extinção")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")}},
         CodEnt);

    AoSair(CodEnt, [this] { CodEntExit(); });
    AoSair(CPFGestor, [this] { CPFGestorExit(); });
    AoSair(InstrLeg, [this] { InstrLegExit(); });
    AoSair(InstrExt, [this] { InstrExtExit(); });
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSConselho::LocEmpresaClick);
    connect(btnPesqForFun, &QToolButton::clicked, this, &TFrmRPPSConselho::BtnPesqForFunClick);
    connect(btnPesqLeg, &QToolButton::clicked, this, &TFrmRPPSConselho::btnPesqLegClick);
    connect(btnPesqExt, &QToolButton::clicked, this, &TFrmRPPSConselho::btnPesqExtClick);
}

TFrmRPPSConselho::~TFrmRPPSConselho()
{
    if (FrmRPPSConselho == this)
        FrmRPPSConselho = nullptr;
}

void TFrmRPPSConselho::CodEntExit()
{
    if (!EstaVazio(CodEnt->text()) && !_DM_RPPSConselho->_ValidaCodEnt(CodEnt->text()))
        LocEmpresaClick();
}

void TFrmRPPSConselho::CPFGestorExit()
{
    if (!_DM_RPPSConselho->_AchaFornecedor(CPFGestor->text(), QStringLiteral("FUN")))
        BtnPesqForFunClick();
}

void TFrmRPPSConselho::InstrLegExit()
{
    if (!EstaVazio(InstrLeg->text()) && !_DM_RPPSConselho->_ValidaInstLeg(InstrLeg->text()))
        btnPesqLegClick();
}

void TFrmRPPSConselho::InstrExtExit()
{
    if (!EstaVazio(InstrExt->text()) && !_DM_RPPSConselho->_ValidaInst(InstrExt->text()))
        btnPesqExtClick();
}

void TFrmRPPSConselho::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}

void TFrmRPPSConselho::BtnPesqForFunClick()
{
    PesquisaComNome(QStringLiteral("Pesquisar Gestor "),
                   QStringLiteral("SELECT CODIF AS CODIGO, NOME, INSMF AS DOCUMENTO FROM DESFOR where CODTIP = '02' "
                                  "ORDER BY CODIF"),
                   QStringLiteral("DOCUMENTO"), QStringLiteral("NOME"), QStringLiteral("CPF_GESTOR"),
                    CPFGestor, LabForFun);
}

void TFrmRPPSConselho::btnPesqLegClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Instr. Legal"), kSqlInstrumentos, QStringLiteral("Num_Instrumento_Legal"),
                 QStringLiteral("NUM_INSTR_LEGAL"), InstrLeg);
}

void TFrmRPPSConselho::btnPesqExtClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Instruções Legais de Extinção"), kSqlInstrumentos,
                 QStringLiteral("Num_Instrumento_Legal"), QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), InstrExt);
}
