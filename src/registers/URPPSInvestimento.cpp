#include "URPPSInvestimento.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "uDM_RPPSInvestimento.h"

#include <QLabel>

TFrmRPPSInvestimento *FrmRPPSInvestimento = nullptr;

TFrmRPPSInvestimento::TFrmRPPSInvestimento(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSInvestimento"), QStringLiteral("Investimentos do RPPS"),
                       QStringLiteral("Digitação dos Investimentos do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Investim."), QStringLiteral("COD_INVEST"), 10);
    CNPJFundo = Texto(QStringLiteral("CNPJFundo"), QStringLiteral("CNPJ do Fundo de Invest."), QStringLiteral("CNPJ_FUNDO"));
    btnPesqForFun = BotaoPesquisa(QStringLiteral("btnPesqForFun"), CNPJFundo);
    LabForFun = RotuloNome(QStringLiteral("LabForFun"), CNPJFundo);
    Descricao = Memo(QStringLiteral("Descricao"), QStringLiteral("Descrição do Investimento"), QStringLiteral("DESCR_INVEST"));
    std::vector<std::pair<QString, QString>> itens;
    for (const auto &[codigo, texto] : CategoriasAlocacao())
        itens.emplace_back(texto, codigo);
    ComboAloca = Combo(QStringLiteral("ComboAloca"), QStringLiteral("Alocação dos Investimentos"), QStringLiteral("ALOCACAO"), itens);
    ValorAplic = Valor(QStringLiteral("ValorAplic"), QStringLiteral("Valor da Aplicação"), QStringLiteral("VALOR_APLIC"), 1);
    ValorResg = Valor(QStringLiteral("ValorResg"), QStringLiteral("Valor do Resgate"), QStringLiteral("VALOR_RESGATE"), 1);
    ValorRend = Valor(QStringLiteral("ValorRend"), QStringLiteral("Valor do Rendimento"), QStringLiteral("VALOR_RENDIMENTO"), 1);
    ValorSald = Valor(QStringLiteral("ValorSald"), QStringLiteral("Valor do Saldo Atual"), QStringLiteral("SALDO_ATUAL"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 1);
    CodConta = Texto(QStringLiteral("CodConta"), QStringLiteral("Conta Bancária"), QStringLiteral("COD_CONTA"), 0, true, 1);
    btnPesqCon = BotaoPesquisa(QStringLiteral("btnPesqCon"), CodConta);
    LabConta = RotuloNome(QStringLiteral("LabConta"), CodConta);

    _DM_RPPSInvestimento = new TDM_RPPSInvestimento(this);
    Liga(_DM_RPPSInvestimento,
         {{QStringLiteral("COD_INVEST"), QStringLiteral("Cód. Invest.")},
          {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
          {QStringLiteral("COD_CONTA"), QStringLiteral("Conta Corrente")},
          {QStringLiteral("CNPJ_FUNDO"), QStringLiteral("CNPJ do Fundo")},
          {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")},
          {QStringLiteral("DESCR_INVEST"), QStringLiteral("Descrição")},
          {QStringLiteral("ALOCACAO"), QStringLiteral("Alocação")},
          {.campo = QStringLiteral("VALOR_APLIC"), .titulo = QStringLiteral("Valor da Aplicação"), .decimais = 2},
          {.campo = QStringLiteral("VALOR_RESGATE"), .titulo = QStringLiteral("Valor do Resgate"), .decimais = 2},
          {.campo = QStringLiteral("VALOR_RENDIMENTO"), .titulo = QStringLiteral("Valor do Rendimento"), .decimais = 2},
          {.campo = QStringLiteral("SALDO_ATUAL"), .titulo = QStringLiteral("Valor do Saldo Atual"), .decimais = 2}},
         CodEnt);
    auto &t = _DM_RPPSInvestimento->Tela;
    t.CodEnt = CodEnt;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.DataRef = DataRef;
    t.Btnincluir = BtnIncluir;
    t.CNPJFundo = CNPJFundo;
    t.ComboAloca = ComboAloca;
    t.Descricao = Descricao;
    t.CodConta = CodConta;
    t.ValorAplic = ValorAplic;
    t.LabForFun = LabForFun;
    t.LabConta = LabConta;
    _DM_RPPSInvestimento->_MostraRotulos();

    AoSair(CodEnt, [this] { CodEntExit(); });
    AoSair(CNPJFundo, [this] { CNPJFundoExit(); });
    AoSair(CodConta, [this] { CodContaExit(); });
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSInvestimento::LocEmpresaClick);
    connect(btnPesqForFun, &QToolButton::clicked, this, &TFrmRPPSInvestimento::BtnPesqForFunClick);
    connect(btnPesqCon, &QToolButton::clicked, this, &TFrmRPPSInvestimento::BtnPesqConClick);
}

TFrmRPPSInvestimento::~TFrmRPPSInvestimento()
{
    if (FrmRPPSInvestimento == this)
        FrmRPPSInvestimento = nullptr;
}

void TFrmRPPSInvestimento::CodEntExit()
{
    const QString texto = CodEnt->text().trimmed();
    if (!texto.isEmpty() && !_DM_RPPSInvestimento->_ValidaEntidade(texto))
        LocEmpresa->click();
}

void TFrmRPPSInvestimento::CNPJFundoExit()
{
    if (!_DM_RPPSInvestimento->_AchaFornecedor(CNPJFundo->text().trimmed(), QStringLiteral("FUN")))
        btnPesqForFun->click();
}

void TFrmRPPSInvestimento::CodContaExit()
{
    const QString texto = CodConta->text().trimmed();
    if (!texto.isEmpty() && !_DM_RPPSInvestimento->_ValidaConta(texto))
        btnPesqCon->click();
}

void TFrmRPPSInvestimento::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}

void TFrmRPPSInvestimento::BtnPesqForFunClick()
{
    PesquisaComNome(QStringLiteral("Pesquisar Fornecedor "),
                    QStringLiteral("SELECT CODIF AS \"CODIGO\", NOME, INSMF AS DOCUMENTO FROM DESFOR where CODTIP <> '02' ORDER BY CODIF"),
                    QStringLiteral("DOCUMENTO"), QStringLiteral("NOME"), QStringLiteral("CNPJ_FUNDO"), CNPJFundo, LabForFun);
}

void TFrmRPPSInvestimento::BtnPesqConClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Contas Bancárias"),
                 QStringLiteral("SELECT CONTA, BANCO, AGENCIA, CONTAC FROM DESCON ORDER BY CONTA "), QStringLiteral("CONTA"),
                 QStringLiteral("COD_CONTA"), CodConta, LabConta, [](ClientDataSet &escolhido) {
                     return TextoContaBancaria(escolhido.FieldByName(QStringLiteral("BANCO")).AsString(),
                                               escolhido.FieldByName(QStringLiteral("AGENCIA")).AsString(),
                                               escolhido.FieldByName(QStringLiteral("CONTAC")).AsString());
                 });
}
