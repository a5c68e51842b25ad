#include "uCopiaArquivo.h"

#include "ArquivoInteiro.h"
#include "PastaSegura.h"
#include "funcoes.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCopiaArquivo::TfrmCopiaArquivo(const QString &origem, const QString &destino, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopiaArquivo"));
    setWindowTitle(QStringLiteral("Copiar Arquivo para Diretório de Exportação"));
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Copiar Arquivo de Orgem para Destino")));
    auto grupo = [&](const QString &titulo, QLineEdit *&edit, const QString &texto) {
        auto *caixa = new QGroupBox(titulo);
        edit = new QLineEdit(texto);
        (new QVBoxLayout(caixa))->addWidget(edit);
        coluna->addWidget(caixa);
    };
    grupo(QStringLiteral(" Origem do Arquivo "), edOrigem, origem);
    grupo(QStringLiteral(" Destino do Arquivo "), edDestino, destino);
    edOrigem->setObjectName(QStringLiteral("edOrigem"));
    edDestino->setObjectName(QStringLiteral("edDestino"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar Arquivo"));
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnCopiar, &QPushButton::clicked, this, &TfrmCopiaArquivo::Copiar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnCopiar);
    botoes->addWidget(btnFechar);
    coluna->addLayout(botoes);
    resize(520, 220);
}

void TfrmCopiaArquivo::Copiar()
{
    const QString origem = edOrigem->text().trimmed();
    const QString destino = edDestino->text().trimmed();
    if (origem.isEmpty() || ArquivoInteiro::NadaParaLer(origem)) {
        MensagemOk(QStringLiteral("Arquivo de Origem Não Encontrado!"));
        return;
    }
    const QFileInfo alvo(destino);
    const QString pasta = alvo.absolutePath();
    bool existe = QFileInfo(pasta).isDir();
    if (!existe && QFileInfo(QFileInfo(pasta).path()).isDir()) {
        // Never writable by every user, whatever the umask, nor made through another user's link.
        try {
            CriaPastas(pasta);
            existe = true;
        } catch (const ErroArquivo &) {
        }
    }
    if (!existe) {
        MensagemOk(QStringLiteral("Não foi possível criar a pasta de destino:\r") + QDir::toNativeSeparators(pasta), TipoMensagem::Erro);
        return;
    }
    // Copied under a temporary name of its own first, so that a failed copy never leaves half a
    // file where the court's files are taken from, and a link in the destination's place is
    // replaced, never written through.
    // The origin is never read through a link nor waited on at a fifo: a link planted in a
    // folder others write would copy its target where they may read it.
    std::optional<QByteArray> bytes;
    try {
        bytes = ArquivoInteiro::LeArquivoComum(origem);
    } catch (const ErroArquivo &e) {
        MensagemOk(QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return;
    }
    bool ok = bytes.has_value();
    try {
        if (ok)
            ArquivoInteiro::Substitui(alvo.absoluteFilePath(), *bytes);
    } catch (const ErroArquivo &) {
        ok = false;
    }
    if (!ok) {
        MensagemOk(QStringLiteral("Não foi possível copiar o arquivo para:\r") + QDir::toNativeSeparators(alvo.absoluteFilePath()),
                   TipoMensagem::Erro);
        return;
    }
    MensagemOk(QStringLiteral("Arquivo Copiado Com Sucesso!"), TipoMensagem::Informacao);
}
