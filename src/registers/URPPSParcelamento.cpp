/*
 * Builds the pension fund's instalment-agreement screen and checks its entity code. The
 * constructor creates the bound controls, then the data module. It binds the grid with columns
 * titled by their field names and gives the module's Tela the controls it uses. Leaving the entity
 * edit validates the code through the module. An invalid code opens the entity search as if its
 * button were clicked. The destructor clears the global pointer only when it is this screen's.
 */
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
    // Search button tied to the entity edit; its click is wired to LocEmpresaClick below.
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
    // The register's grid is titled with the column names.
    std::vector<ColunaGrid> colunas;
    // Each field name becomes both the column's field and its title. Only VALOR_PARCELA gets 2
    // decimals; every other column gets -1.
    for (const char *c : {"ENTIDADE", "NUMERO_LEI", "DATA_PUBL", "NUMERO_TERMO", "DATA_TERMO", "COMPET_PARC", "VALOR_PARCELA",
                          "NUMERO_TERMO_REVOG", "DATA_REF", "DATA_REVOG_PARC"})
        colunas.push_back({.campo = QLatin1String(c), .titulo = QLatin1String(c), .decimais = qstrcmp(c, "VALOR_PARCELA") == 0 ? 2 : -1});
    Liga(_DM_RPPSParcelamento, std::move(colunas), CodEnt);
    // NumeroTermo, DataTermo, ValorParc, NumRevog and DataRevog are not handed to the module's
    // Tela.
    auto &t = _DM_RPPSParcelamento->Tela;
    t.CodEnt = CodEnt;
    t.NUmeroLei = NumeroLei;
    t.Btnfechar = BtnFechar;
    t.Btnincluir = BtnIncluir;
    t.DataRef = DataRef;
    t.DataPublic = DataPublic;
    t.COmpetParc = CompetParc;

    // Runs CodEntExit when the entity edit is left.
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
    // A false result clicks LocEmpresa. Through the connection made in the constructor, that runs
    // LocEmpresaClick and opens the entity search on CodEnt.
    if (!_DM_RPPSParcelamento->_ValidaEntidade(CodEnt->text()))
        LocEmpresa->click();
}

void TFrmRPPSParcelamento::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}
