#include "URPPSParcelamento.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "uDM_RPPSParcelamento.h"

TFrmRPPSParcelamento *FrmRPPSParcelamento = nullptr;

TFrmRPPSParcelamento::TFrmRPPSParcelamento(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSParcelamento"), QStringLiteral("Parcelamentos do RPPS"),
                       QStringLiteral("Digitação do Parcelamento do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    NumeroLei = Texto(QStringLiteral("NumeroLei"), QStringLiteral("Numero Lei"), QStringLiteral("NUMERO_LEI"));
    DataPublic = Data(QStringLiteral("DataPublic"), QStringLiteral("Data da Publicação"), QStringLiteral("DATA_PUBL"));
    NumeroTermo = Texto(QStringLiteral("NumeroTermo"), QStringLiteral("Numero Termo"), QStringLiteral("NUMERO_TERMO"));
    DataTermo = Data(QStringLiteral("DataTermo"), QStringLiteral("Data do Termo"), QStringLiteral("DATA_TERMO"));
    CompetParc = Memo(QStringLiteral("CompetParc"), QStringLiteral("Competências Parceladas"), QStringLiteral("COMPET_PARC"));
    ValorParc = Valor(QStringLiteral("ValorParc"), QStringLiteral("Valor do Parcelamento"), QStringLiteral("VALOR_PARCELA"), 1);
    NumRevog = Texto(QStringLiteral("NumRevog"), QStringLiteral("Nº Termo Revogação"), QStringLiteral("NUMERO_TERMO_REVOG"), 0, true, 1);
    DataRevog = Data(QStringLiteral("DataRevog"), QStringLiteral("Data da Revogação"), QStringLiteral("DATA_REVOG_PARC"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data da Referencia"), QStringLiteral("DATA_REF"), 1);

    _DM_RPPSParcelamento = new TDM_RPPSParcelamento(this);
    // Titled as the fields above are labelled.
    Liga(_DM_RPPSParcelamento,
         {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
          {QStringLiteral("NUMERO_LEI"), QStringLiteral("Numero Lei")},
          {QStringLiteral("DATA_PUBL"), QStringLiteral("Data da Publicação")},
          {QStringLiteral("NUMERO_TERMO"), QStringLiteral("Numero Termo")},
          {QStringLiteral("DATA_TERMO"), QStringLiteral("Data do Termo")},
          {QStringLiteral("COMPET_PARC"), QStringLiteral("Competências Parceladas")},
          {.campo = QStringLiteral("VALOR_PARCELA"), .titulo = QStringLiteral("Valor do Parcelamento"), .decimais = 2},
          {QStringLiteral("NUMERO_TERMO_REVOG"), QStringLiteral("Nº Termo Revogação")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data da Referencia")},
          {QStringLiteral("DATA_REVOG_PARC"), QStringLiteral("Data da Revogação")}},
         CodEnt);
    auto &t = _DM_RPPSParcelamento->Tela;
    t.CodEnt = CodEnt;
    t.NUmeroLei = NumeroLei;
    t.Btnfechar = BtnFechar;
    t.Btnincluir = BtnIncluir;
    t.DataRef = DataRef;
    t.DataPublic = DataPublic;
    t.COmpetParc = CompetParc;

    AoSair(CodEnt, [this] { CodEntExit(); });
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSParcelamento::LocEmpresaClick);
}

TFrmRPPSParcelamento::~TFrmRPPSParcelamento()
{
    if (FrmRPPSParcelamento == this)
        FrmRPPSParcelamento = nullptr;
}

// Also when the field is left blank, which the check lets pass.
void TFrmRPPSParcelamento::CodEntExit()
{
    if (!_DM_RPPSParcelamento->_ValidaEntidade(CodEnt->text()))
        LocEmpresa->click();
}

void TFrmRPPSParcelamento::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}
