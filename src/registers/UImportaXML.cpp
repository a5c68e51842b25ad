#include "UImportaXML.h"

#include "ArquivoInteiro.h"
#include "FileLookup.h"
#include "ListasTCE.h"
#include "UPesquisar.h"
#include "funcoes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TFrmImportaXML::TFrmImportaXML(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImportaXML"));
    setWindowTitle(QStringLiteral("Importador de Dados"));

    auto *cabecalho = new QLabel(QStringLiteral("   Importar Dados para o XML"), this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    cabecalho->setFont(negrito);
    auto *rotulo = new QLabel(QStringLiteral("Caminho do Arquivo TXT que contem os dados a Importar"), this);
    EdCaminho = new QLineEdit(this);
    EdCaminho->setObjectName(QStringLiteral("EdCaminho"));
    EdCaminho->setValidator(new TValidadorMaiusculas(EdCaminho));
    BtnProcura = new QToolButton(this);
    BtnProcura->setObjectName(QStringLiteral("BtnProcura"));
    BtnProcura->setText(QStringLiteral("..."));
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setValue(0);
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    BtnAjuda = new QToolButton(this);
    BtnAjuda->setObjectName(QStringLiteral("BtnAjuda"));
    BtnAjuda->setText(QStringLiteral("?"));
    MemoAjuda = new QPlainTextEdit(TextoAjuda(), this);
    MemoAjuda->setObjectName(QStringLiteral("MemoAjuda"));
    MemoAjuda->setReadOnly(true);
    MemoAjuda->setVisible(false);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    MemoAjuda->setFont(fixa);

    auto *caminho = new QHBoxLayout;
    caminho->addWidget(EdCaminho, 1);
    caminho->addWidget(BtnProcura);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnAjuda);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnVoltar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(cabecalho);
    coluna->addWidget(rotulo);
    coluna->addLayout(caminho);
    coluna->addWidget(Progresso);
    coluna->addWidget(MemoAjuda, 1);
    coluna->addLayout(botoes);
    resize(640, 220);

    connect(BtnProcura, &QToolButton::clicked, this, [this] {
        const QString escolhido = QFileDialog::getOpenFileName(this, QString(), InicioDialogo(EdCaminho->text()),
                                                               QStringLiteral("*.txt (*.txt *.TXT)"));
        if (!EstaVazio(escolhido))
            EdCaminho->setText(escolhido);
    });
    connect(BtnAjuda, &QToolButton::clicked, this, [this] {
        MemoAjuda->setVisible(!MemoAjuda->isVisible());
        if (MemoAjuda->isVisible())
            resize(width(), qMax(height(), 520));
    });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        Importa();
        done(mrOk);
    });
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmImportaXML::~TFrmImportaXML() = default;

void TFrmImportaXML::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        EdCaminho->setText(PathTXT);
    QDialog::showEvent(event);
}

bool TFrmImportaXML::Importa()
{
    // The edit keeps the path in upper case; the file is found whatever the case of its name.
    const QString txt = LocalizaCaminho(EdCaminho->text().trimmed());
    if (EstaVazio(EdCaminho->text()) || ArquivoInteiro::NadaParaLer(txt)) {
        MensagemOk(QStringLiteral("Arquivo TXT não foi encontrado na pasta Escolhida. Verifique!"));
        EdCaminho->setFocus();
        return false;
    }
    if (!QFileInfo::exists(PathXML)) {
        MensagemOk(QStringLiteral("Arquivo ") + PathXML
                   + QStringLiteral(" não foi encontrado na pasta Padrão do Banco de Dados. Verifique!"));
        return false;
    }
    try {
        ImportaTextoLista(txt, PathXML, [this](int linha, int total) {
            if (linha == 0)
                Progresso->setRange(0, qMax(total, 1));
            Progresso->setValue(linha);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception &e) {
        MensagemOk(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + QString::fromStdString(e.what()));
        return false;
    }
    MensagemOk(QStringLiteral("Importação Concluida!"), TipoMensagem::Informacao);
    return true;
}

QString TFrmImportaXML::TextoAjuda()
{
    const QString regua(87, QLatin1Char('='));
    auto exemplo = [](const char *codigo, const char *descricao) {
        return LinhaTextoLista(QString::fromUtf8(codigo), QString::fromUtf8(descricao)).trimmed();
    };
    QStringList l;
    l << regua << QStringLiteral("Informações Gerais sobre o Importador.") << regua
      << QStringLiteral("Esta rotina importa todas as informações que estiverem em arquivos TXT de Fonte de ")
      << QStringLiteral("Recurso e Contas Extra-Orçamentárias.")
      << QStringLiteral("Os Arquivos precisarão estar com o seu conteudo nas posições certas para que a leitura")
      << QStringLiteral("seja feita com sucesso.");
    auto estrutura = [&](const QString &titulo, std::initializer_list<std::pair<const char *, const char *>> linhas) {
        l << regua << titulo << regua << QStringLiteral("Codigos (20 caracteres)")
          << QStringLiteral("Descricao (250 caracteres ou sem limites)") << QStringLiteral("Exemplo do conteúdo TXT abaixo:");
        for (const auto &[codigo, descricao] : linhas)
            l << exemplo(codigo, descricao);
    };
    estrutura(QStringLiteral("Estrutura dos Arquivos TXT (FONTE DE RECURSO)"),
              {{"100", "Recursos Ordinários"},
               {"101", "Receitas de Impostos - Educação"},
               {"102", "Receitas de Impostos - Saúde"}});
    estrutura(QStringLiteral("Estrutura dos Arquivos TXT (CONTAS EXTRA-ORÇAMENTÁRIAS)"),
              {{"100030000", "Contribuição ao Regime Próprio de Previdência"},
               {"100040000", "INSS - Contribuição do Servidor"},
               {"200040000", "INSS - Contribuição do Servidor (Legislativo)"}});
    return l.join(QLatin1Char('\n'));
}
