#include "URPPSAlocacaoRecursos.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "uDM_RPPSAlocacaoRecursos.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

TFrmRPPSAlocacaoRecursos *FrmRPPSAlocacaoRecursos = nullptr;

TFrmRPPSAlocacaoRecursos::TFrmRPPSAlocacaoRecursos(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSAlocacaoRecursos"), QStringLiteral("Alocação de Recursos do RPPS"),
                       QStringLiteral("Digitação da Alocação de Recursos do RPPS"), parent)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    DataAprov = Data(QStringLiteral("DataAprov"), QStringLiteral("Data Aprovação"), QStringLiteral("DATA_APROV"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 2);
    // Below the first row, two columns of eight under "% Alocação", the first eight on the left,
    // each edit with its category at its left and a thin divider between the columns.
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnPercentuais"));
    auto *grade = new QGridLayout(painel);
    for (int lado = 0; lado < 2; ++lado)
        grade->addWidget(new QLabel(QStringLiteral("% Alocação"), painel), 0, lado * 3 + 1);
    auto *divisor = new QFrame(painel);
    divisor->setFrameShape(QFrame::VLine);
    grade->addWidget(divisor, 0, 2, 9, 1);
    const auto &percentuais = PercentuaisAlocacao();
    for (size_t i = 0; i < percentuais.size(); ++i) {
        const auto &[coluna, rotulo] = percentuais[i];
        const int lado = i < 8 ? 0 : 3, linha = int(i % 8) + 1;
        auto *edit = CampoDB<TDBEdit>(painel, coluna, DTS, coluna);
        grade->addWidget(new QLabel(rotulo, painel), linha, lado, Qt::AlignRight);
        grade->addWidget(edit, linha, lado + 1);
        LigaTeclasCampo(edit);
        Percentuais.push_back(edit);
    }
    grade->setColumnStretch(6, 1);
    auto *principal = qobject_cast<QBoxLayout *>(layout());
    principal->insertWidget(principal->indexOf(pnDados) + 1, painel);

    _DM_RPPSAlocacaoRecursos = new TDM_RPPSAlocacaoRecursos(this);
    // The register's grid is titled with the column names.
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

    AoSair(CodEnt, [this] { CodEntExit(); });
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
    PesquisaEntidade(CodEnt);
}
