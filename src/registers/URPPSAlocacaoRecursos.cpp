#include "URPPSAlocacaoRecursos.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "uDM_RPPSAlocacaoRecursos.h"

TFrmRPPSAlocacaoRecursos *FrmRPPSAlocacaoRecursos = nullptr;

TFrmRPPSAlocacaoRecursos::TFrmRPPSAlocacaoRecursos(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSAlocacaoRecursos"), QStringLiteral("Alocação de Recursos do RPPS"),
                       QStringLiteral("Digitação da Alocação de Recursos do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    DataAprov = Data(QStringLiteral("DataAprov"), QStringLiteral("Data Aprovação"), QStringLiteral("DATA_APROV"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 2);
    // Two columns of eight under "% Alocação", the first eight on the left.
    const auto &percentuais = PercentuaisAlocacao();
    for (size_t i = 0; i < percentuais.size(); ++i) {
        const auto &[coluna, rotulo] = percentuais[i];
        const int lado = i < 8 ? 0 : 1;
        Percentuais.push_back(Texto(coluna, (i % 8 == 0 ? QStringLiteral("% Alocação - ") : QString()) + rotulo, coluna, 0, false, lado));
    }

    _DM_RPPSAlocacaoRecursos = new TDM_RPPSAlocacaoRecursos(this);
    std::vector<ColunaGrid> colunas{{QStringLiteral("ENTIDADE"), QStringLiteral("ENTIDADE")},
                                    {QStringLiteral("DATA_APROV"), QStringLiteral("DATA_APROV")}};
    for (const auto &p : percentuais)
        colunas.push_back({p.first, p.first});
    colunas.push_back({QStringLiteral("DATA_REF"), QStringLiteral("DATA_REF")});
    Liga(_DM_RPPSAlocacaoRecursos, std::move(colunas), CodEnt);
    auto &t = _DM_RPPSAlocacaoRecursos->Tela;
    t.CodEnt = CodEnt;
    t.Btnfechar = BtnFechar;
    t.Btnincluir = BtnIncluir;
    t.DataAprov = DataAprov;
    t.DataRef = DataRef;

    CodEnt->OnExit = [this](QObject *) { CodEntExit(); };
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSAlocacaoRecursos::LocEmpresaClick);
}

TFrmRPPSAlocacaoRecursos::~TFrmRPPSAlocacaoRecursos()
{
    if (FrmRPPSAlocacaoRecursos == this)
        FrmRPPSAlocacaoRecursos = nullptr;
}

// Also when the field is left blank, which the check lets pass.
void TFrmRPPSAlocacaoRecursos::CodEntExit()
{
    if (!_DM_RPPSAlocacaoRecursos->_VAlidaEntidade(CodEnt->text()))
        LocEmpresa->click();
}

void TFrmRPPSAlocacaoRecursos::LocEmpresaClick()
{
    AbrePesquisa(QStringLiteral("Pesquisar Entidades"), QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"),
                 QStringLiteral("empresa"), QStringLiteral("ENTIDADE"), CodEnt);
}
