#include "UPesCATEC.h"

#include "BaseDados.h"
#include "GradePesquisa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *CriaCampoCategoria(QWidget *parent)
{
    auto *campo = new QLineEdit(parent);
    // Digits optional in every position, so that a partly typed code is accepted.
    campo->setInputMask(QStringLiteral("0.0.00.00.00;_"));
    campo->setMaxLength(12);
    return campo;
}

TFrmPesCATEC::TFrmPesCATEC(QWidget *parent) : QDialog(parent), dspCATEC(dm->Conexao)
{
    setObjectName(QStringLiteral("FrmPesCATEC"));
    setWindowTitle(QStringLiteral("Pesquisa Categoria Econômica"));
    dspCATEC.SetReadOnly(true);
    cdsCATEC.SetProvider(&dspCATEC);
    cdsCATEC.SetReadOnly(true);
    cdsCATEC.SetCommandText(QStringLiteral("SELECT CATEC, NOME FROM TABCATEC ORDER BY CATEC"));

    auto *titulo = new QLabel(QStringLiteral("Pesquisa Categoria Econômica"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    edCodigo = CriaCampoCategoria();
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edNome = new QLineEdit;
    edNome->setObjectName(QStringLiteral("edNome"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"));
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmPesCATEC::Pesquisar);
    connect(edCodigo, &QLineEdit::returnPressed, this, &TFrmPesCATEC::Pesquisar);
    connect(edNome, &QLineEdit::returnPressed, this, &TFrmPesCATEC::Pesquisar);

    Grade = new TGradePesquisa;
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cdsCATEC.Open();
    Grade->Liga(&cdsCATEC, {{QStringLiteral("CATEC"), {}, 100}, {QStringLiteral("NOME"), {}, 400}});

    btnOk = new QPushButton(QStringLiteral("&Ok"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"));
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::doubleClicked, btnOk, &QPushButton::click);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Código:")));
    filtro->addWidget(edCodigo);
    filtro->addWidget(new QLabel(QStringLiteral("Nome:")));
    filtro->addWidget(edNome, 1);
    filtro->addWidget(btnPesquisar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnVoltar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(titulo);
    coluna->addLayout(filtro);
    coluna->addWidget(Grade, 1);
    coluna->addLayout(botoes);
    resize(620, 420);
}

TFrmPesCATEC::~TFrmPesCATEC()
{
    Grade->Liga(nullptr);
    cdsCATEC.Close();
}

void TFrmPesCATEC::Pesquisar()
{
    // Unfilled positions are "_", LIKE's single-character wildcard: "3.1.9_.__.__" finds
    // every category of 3.1.9 whatever its last digits.
    QString codigo = edCodigo->displayText();
    codigo.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString sql = QStringLiteral("SELECT CATEC, NOME FROM TABCATEC WHERE CATEC LIKE CAST(:CODIGO AS VARCHAR(40))");
    const QString nome = edNome->text().trimmed();
    if (!nome.isEmpty())
        sql += QStringLiteral(" AND NOME LIKE CAST(:NOME AS VARCHAR(120))");
    sql += QStringLiteral(" ORDER BY CATEC");
    cdsCATEC.Close();
    cdsCATEC.SetCommandText(sql);
    cdsCATEC.Params().ParamByName(QStringLiteral("CODIGO")).setValue(codigo.trimmed() + QLatin1Char('%'));
    if (!nome.isEmpty())
        cdsCATEC.Params().ParamByName(QStringLiteral("NOME")).setValue(QLatin1Char('%') + nome + QLatin1Char('%'));
    cdsCATEC.Open();
}

QString TFrmPesCATEC::CategoriaEscolhida()
{
    return cdsCATEC.Active() && !cdsCATEC.IsEmpty() ? cdsCATEC.FieldByName(QStringLiteral("CATEC")).AsString() : QString();
}
