#include "URPPSComite.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "funcoes.h"
#include "uDM_RPPSComite.h"

#include <QLabel>

TFrmRPPSComite *FrmRPPSComite = nullptr;

TFrmRPPSComite::TFrmRPPSComite(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSComite"), QStringLiteral("Comitê do RPPS"),
                       QStringLiteral("Digitação do Comitê do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Comitê"), QStringLiteral("COD_COMITE"), 10);
    CPFGestor = Texto(QStringLiteral("CPFGestor"), QStringLiteral("CPF do Gestor"), QStringLiteral("CPF_GESTOR"));
    btnPesqForFun = BotaoPesquisa(QStringLiteral("btnPesqForFun"), CPFGestor);
    LabForFun = RotuloNome(QStringLiteral("LabForFun"), CPFGestor);
    DataCria = Data(QStringLiteral("DataCria"), QStringLiteral("Data Criação"), QStringLiteral("DATA_CRIACAO"));
    DataExt = Data(QStringLiteral("DataExt"), QStringLiteral("Data da Extinção"), QStringLiteral("DATA_EXTINCAO"));
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"));
    InstrLeg = Texto(QStringLiteral("InstrLeg"), QStringLiteral("Cód. Instrum. Legal"), QStringLiteral("NUM_INSTR_LEGAL"));
    btnPesqLeg = BotaoPesquisa(QStringLiteral("btnPesqLeg"), InstrLeg);
    InstrExt = Texto(QStringLiteral("InstrExt"), QStringLiteral("Cód. Instrum. Extinção"),
                     QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"));
    btnPesqExt = BotaoPesquisa(QStringLiteral("btnPesqExt"), InstrExt);

    _DM_RPPSComite = new TDM_RPPSComite(this);
    auto &t = _DM_RPPSComite->Tela;
    t.CodEnt = CodEnt;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.CpfGestor = CPFGestor;
    t.DataCria = DataCria;
    t.DataRef = DataRef;
    t.InstrLeg = InstrLeg;
    t.InstrExt = InstrExt;
    t.DataExt = DataExt;
    t.Btnincluir = BtnIncluir;
    t.labForFun = LabForFun;
    Liga(_DM_RPPSComite,
         {{QStringLiteral("COD_COMITE"), QStringLiteral("Cód. Comitê")},
          {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
          {QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação")},
          {QStringLiteral("CPF_GESTOR"), QStringLiteral("CPF Gestor")},
          {QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instr. Legal")},
          {QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), QStringLiteral("Nº Instr. Extinção")},
          {QStringLiteral("DATA_EXTINCAO"), QStringLiteral("Data Extinção")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")}},
         CodEnt);

    AoSair(CodEnt, [this] { CodEntExit(); });
    AoSair(CPFGestor, [this] { CPFGestorExit(); });
    AoSair(InstrLeg, [this] { InstrLegExit(); });
    AoSair(InstrExt, [this] { InstrExtExit(); });
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSComite::LocEmpresaClick);
    connect(btnPesqForFun, &QToolButton::clicked, this, &TFrmRPPSComite::BtnPesqForFunClick);
    connect(btnPesqLeg, &QToolButton::clicked, this, &TFrmRPPSComite::btnPesqLegClick);
    connect(btnPesqExt, &QToolButton::clicked, this, &TFrmRPPSComite::btnPesqExtClick);
}

TFrmRPPSComite::~TFrmRPPSComite()
{
    if (FrmRPPSComite == this)
        FrmRPPSComite = nullptr;
}

void TFrmRPPSComite::CodEntExit()
{
    if (!EstaVazio(CodEnt->text()) && !_DM_RPPSComite->_ValidaEntidade(CodEnt->text().trimmed()))
        LocEmpresaClick();
}

void TFrmRPPSComite::CPFGestorExit()
{
    if (!_DM_RPPSComite->_AchaFornecedor(CPFGestor->text(), QStringLiteral("FUN")))
        BtnPesqForFunClick();
}

void TFrmRPPSComite::InstrLegExit()
{
    if (!EstaVazio(InstrLeg->text()) && !_DM_RPPSComite->_ValidaInstLegal(InstrLeg->text()))
        btnPesqLegClick();
}

void TFrmRPPSComite::InstrExtExit()
{
    if (!EstaVazio(InstrExt->text()) && !_DM_RPPSComite->_ValidaInstExtincao(InstrExt->text()))
        btnPesqExtClick();
}

void TFrmRPPSComite::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}

void TFrmRPPSComite::BtnPesqForFunClick()
{
    PesquisaComNome(QStringLiteral("Pesquisar Fornecedor "),
                   QStringLiteral("SELECT CODIF AS Codigo, NOME as Nome, INSMF as Documento FROM DESFOR where CODTIP = '02' "
                                  "ORDER BY CODIF"),
                   QStringLiteral("Documento"), QStringLiteral("Nome"), QStringLiteral("CPF_GESTOR"),
                    CPFGestor, LabForFun);
}

namespace {

// The committees' lookups of legal instruments, in their numbers' order.
const QString kSqlInstrumentos = QStringLiteral(
    " select RP.NUM_INSTR_LEGAL as Numero_Inst_Legal, RP.DATA_PUBL as Data_Publicacao, RP.FUNCAO as Funcao,    "
    "RP.EMENTA as Ementario, RP.TIPO as Tipo, RP.NUM_LEGIS_REVOG as Num_Legislacao_Revog,    "
    "RP.DATA_LEGIS_REVOG as Data_Legislacao_Revog  from RPPS_LEGISLACAO RP  order by RP.NUM_INSTR_LEGAL");

}  // namespace

void TFrmRPPSComite::btnPesqLegClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Instruções Legais"), kSqlInstrumentos, QStringLiteral("Numero_Inst_Legal"),
                 QStringLiteral("NUM_INSTR_LEGAL"), InstrLeg);
}

void TFrmRPPSComite::btnPesqExtClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Instruções Legais de Extinção"), kSqlInstrumentos,
                 QStringLiteral("Numero_Inst_Legal"), QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), InstrExt);
}
