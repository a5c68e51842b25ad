#include "UCaminhoNotas.h"

#include "BaseDados.h"
#include "IniFile.h"
#include "LugarJanela.h"
#include "funcoes.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString kSecao = QStringLiteral("PRALM");
const QString kChave = QStringLiteral("BLOCO_NOTAS");

QString arquivoParametros()
{
    return RetornaCaminho(QStringLiteral("D")) + QStringLiteral("PRALMPARAM.ini");
}

}  // namespace

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    CentraAoMostrar(*this);
    setWindowTitle(QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));

    grpCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    edCaminho = new QLineEdit(grpCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QToolButton(grpCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->setText(QStringLiteral("..."));
    auto *linha = new QHBoxLayout(grpCaminho);
    linha->addWidget(edCaminho);
    linha->addWidget(btnAbrir);

    lblExplicacao = new QLabel(
        QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\n"
                       "para visualizar o arquivo basta dar um duplo clique no arquivo desejado\n\n"
                       "Ex: C:\\windows\\notepad.exe"),
        this);
    lblExplicacao->setObjectName(QStringLiteral("lblExplicacao"));

    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    spHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));

    connect(btnAbrir, &QToolButton::clicked, this, &TfrmCaminhoNotas::Abrir);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCaminhoNotas::Salvar);
    connect(spHelp, &QToolButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic2170.htm")); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(spHelp);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(grpCaminho);
    coluna->addWidget(lblExplicacao);
    coluna->addLayout(botoes);
}

QString TfrmCaminhoNotas::CaminhoGravado()
{
    return TIniFile(arquivoParametros()).ReadString(kSecao, kChave, QString());
}

void TfrmCaminhoNotas::showEvent(QShowEvent *event)
{
    edCaminho->setText(CaminhoGravado());
    QDialog::showEvent(event);
}

void TfrmCaminhoNotas::Abrir()
{
#ifdef Q_OS_WIN
    const QString filtro = QStringLiteral("Aplicativos (*.exe)");
#else
    const QString filtro = QStringLiteral("Aplicativos (*)");
#endif
    const QString arquivo = QFileDialog::getSaveFileName(this, QString(), InicioDialogo(edCaminho->text()), filtro, nullptr,
                                                         QFileDialog::DontConfirmOverwrite);
    if (!arquivo.isEmpty())
        edCaminho->setText(QDir::toNativeSeparators(arquivo));
}

void TfrmCaminhoNotas::Salvar()
{
    try {
        TIniFile(arquivoParametros()).WriteString(kSecao, kChave, edCaminho->text());
    } catch (const std::exception &e) {
        MensagemOk(QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return;
    }
    MensagemOk(QStringLiteral("Parâmetro Salvo Com Sucesso!"), TipoMensagem::Informacao);
}

bool ExecutaComando(const QString &programa, const QStringList &argumentos)
{
    return QProcess::startDetached(programa, argumentos);
}
