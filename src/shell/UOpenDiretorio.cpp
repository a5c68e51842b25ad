#include "UOpenDiretorio.h"

#include "BaseDados.h"
#include "LugarJanela.h"
#include "Messenger.h"
#include "PastaSegura.h"
#include "funcoes.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kCaminhoInvalido = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");

}  // namespace

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    CentraAoMostrar(*this);
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    resize(420, 460);

    Modelo = new QFileSystemModel(this);
    Modelo->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    Modelo->setRootPath(QString());

    RzShellTree1 = new QTreeView(this);
    RzShellTree1->setObjectName(QStringLiteral("RzShellTree1"));
    RzShellTree1->setModel(Modelo);
    for (int c = 1; c < Modelo->columnCount(); ++c)
        RzShellTree1->hideColumn(c);
    RzShellTree1->header()->hide();
    connect(RzShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    AlteraSelecao(Modelo->filePath(atual));
            });

    // The tree opens on the user's documents folder, shown but not chosen, unless the caller
    // names another. Folders are read in the background: each one read along the way may
    // push the initial folder out of view, so it is brought back until the user moves.
    inicial_ = PastaDocumentos();
    connect(Modelo, &QFileSystemModel::directoryLoaded, this, [this](const QString &lida) {
        if (!inicial_.isEmpty() && QDir::cleanPath(inicial_).startsWith(QDir::cleanPath(lida)))
            mostraInicial();
    });
    connect(RzShellTree1, &QTreeView::clicked, this, [this] { inicial_.clear(); });
    mostraInicial();

    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    RzStatusBar1->setSizeGripEnabled(false);

    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    btnNovaPasta = botao("btnNovaPasta", QStringLiteral("Nova Pasta"));
    btnDeletarPasta = botao("btnDeletarPasta", QStringLiteral("Deletar Pasta"));
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"));
    btnSair = botao("btnSair", QStringLiteral("Sair"));
    connect(btnNovaPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::PerguntaNovaPasta);
    connect(btnDeletarPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::DeletarPasta);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmOpenDiretorio::Selecionar);
    connect(btnSair, &QPushButton::clicked, this, &TfrmOpenDiretorio::Sair);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnNovaPasta);
    botoes->addWidget(btnDeletarPasta);
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnSair);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(RzShellTree1);
    coluna->addLayout(botoes);
    coluna->addWidget(RzStatusBar1);
}

void TfrmOpenDiretorio::AbreEm(const QString &pasta)
{
    const QString texto = pasta.trimmed();
    escolheInicial_ = !texto.isEmpty() && QDir::isAbsolutePath(texto) && QFileInfo(texto).isDir();
    inicial_ = escolheInicial_ ? QDir::cleanPath(texto) : PastaDocumentos();
    mostraInicial();
}

void TfrmOpenDiretorio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mostraInicial();
}

void TfrmOpenDiretorio::mostraInicial()
{
    if (inicial_.isEmpty())
        return;
    const QModelIndex indice = Modelo->index(inicial_);
    if (!indice.isValid())
        return;
    if (escolheInicial_ && RzShellTree1->currentIndex() != indice) {
        RzShellTree1->setCurrentIndex(indice);
    } else if (!escolheInicial_ && !RzShellTree1->currentIndex().isValid()) {
        // The tree's cursor rests on the documents folder without choosing it; left without
        // one, the tree would put it on its first row, the root, when it gets the focus, and
        // the root would become the choice.
        const QSignalBlocker semEscolha(RzShellTree1->selectionModel());
        RzShellTree1->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    }
    RzShellTree1->expand(indice);
    RzShellTree1->scrollTo(indice, QAbstractItemView::PositionAtTop);
}

QString TfrmOpenDiretorio::Caminho() const
{
    return caminho_;
}

void TfrmOpenDiretorio::AlteraSelecao(const QString &pasta)
{
    caminho_ = QDir::toNativeSeparators(pasta);
    if (!caminho_.endsWith(u'\\') && !caminho_.endsWith(u'/'))
        caminho_ += QDir::separator();
    RzStatusBar1->showMessage(caminho_);
}

void TfrmOpenDiretorio::Selecionar()
{
    if (caminho_ != u"\\" && DiretorioExiste(caminho_)) {
        DiretorioSelecionado = caminho_;
        done(mrOk);
    } else {
        MensagemOk(kCaminhoInvalido);
    }
}

void TfrmOpenDiretorio::Sair()
{
    DiretorioSelecionado.clear();
    done(mrCancel);
}

void TfrmOpenDiretorio::PerguntaNovaPasta()
{
    QInputDialog caixa(this);
    caixa.setWindowTitle(QStringLiteral("Nova Pasta"));
    caixa.setLabelText(QStringLiteral("Digite o Nome:"));
    caixa.setTextValue(QStringLiteral("Nova Pasta"));
    AlargaParaOTitulo(caixa);
    const bool ok = caixa.exec() == QDialog::Accepted;
    // The program's end closed the box (a signal): no answer of the user's, nothing is made.
    if (!ok && FechadaPeloFimDoPrograma(caixa))
        return;
    NovaPasta(ok ? caixa.textValue() : QStringLiteral("Nova Pasta"));
}

void TfrmOpenDiretorio::NovaPasta(const QString &nome)
{
    // Without a chosen folder the name alone would land in the program's working folder.
    if (!DiretorioExiste(caminho_)) {
        MensagemOk(kCaminhoInvalido);
        return;
    }
    const QString nova = caminho_ + nome;
    if (DiretorioExiste(nova)) {
        MensagemOk(QStringLiteral("Diretório Já Existe!"));
    } else {
        try {
            CriaPastas(nova);
        } catch (const ErroArquivo &e) {
            MensagemOk(QString::fromStdString(e.what()), TipoMensagem::Erro);
        }
    }
    RzStatusBar1->showMessage(caminho_);
}

void TfrmOpenDiretorio::DeletarPasta()
{
    if (DiretorioExiste(caminho_))
        QDir().rmdir(caminho_);  // only an empty folder goes; a refusal is silent
    else
        MensagemOk(kCaminhoInvalido);
    RzStatusBar1->showMessage(caminho_);
}

