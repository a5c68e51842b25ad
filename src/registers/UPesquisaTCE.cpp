#include "UPesquisaTCE.h"

#include "BaseDados.h"
#include "GradeRelacao.h"
#include "DataSetValue.h"
#include "ListasTCE.h"
#include "UFundo.h"
#include "UImportaXML.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(QString(dica).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    b->setAutoDefault(false);
    return b;
}

void Caixa(const QString &texto, TipoMensagem tipo, const QString &titulo)
{
    MensagemBotoes(texto, tipo, mbOK, {}, mrOk, 0, titulo);
}

}  // namespace

TFrmPesquisaTCE::TFrmPesquisaTCE(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaTCE"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    // No system buttons: the dialog is left through its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    pNome = new QLabel(this);
    pNome->setObjectName(QStringLiteral("pNome"));
    QFont negrito = pNome->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    pNome->setFont(negrito);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    auto *rotulo = new QLabel(QStringLiteral("Descrição:"), this);
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setToolTip(QStringLiteral("Digite para fazer a pesquisa por descrição"));
    EdPesquisa->installEventFilter(this);
    BtnPesquisa = Botao(this, "BtnPesquisa", QStringLiteral("Pesquisa"), {});

    Grade = new TGradeRelacao(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->DefineEditaveis({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
    Grade->Modelo()->SetMostraInsercao(true);
    Grade->Liga(&CdsDados, {{QStringLiteral("CODIGO"), QStringLiteral(" Código")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição")}});

    BtnInserir = Botao(this, "BtnInserir", QStringLiteral("Inserir"), QStringLiteral("Insere um novo registro na Tabela"));
    BtnSalvar = Botao(this, "BtnSalvar", QStringLiteral("Salvar"), QStringLiteral("Salva os dados do registro criado"));
    BtnSalvar->setEnabled(false);
    BtnImportar = Botao(this, "BtnImportar", QStringLiteral("Importar"),
                        QStringLiteral("Importar novos registro a partir de um arquivo TXT\rVeja detalhes na própria rotina."));
    BtnGerarTxt = Botao(this, "BtnGerarTxt", QStringLiteral("Gerar TXT"),
                        QStringLiteral("Criar um TXT a dos dados acima listados.\rObs.: Este arquivo tem a estrutura do arquivo "
                                       "TXT da Importação. "));
    BtnGerarTxt->setVisible(false);
    BtnSelecionar = Botao(this, "BtnSelecionar", QStringLiteral("Selecionar"),
                          QStringLiteral("Selecionar o registro e voltar a tela anterior."));
    BtnVoltar = Botao(this, "BtnVoltar", QStringLiteral("&Voltar"), {});
    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    lblDica = new QLabel(QStringLiteral("Informar: 100000101, iniciar com 1 para o Executivo\n"
                                        "                   200000101, iniciar com 2 para o Legislativo"),
                         this);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->setVisible(false);

    auto *busca = new QHBoxLayout;
    busca->addWidget(rotulo);
    busca->addWidget(EdPesquisa, 1);
    busca->addWidget(BtnPesquisa);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(spHelp);
    botoes->addWidget(BtnInserir);
    botoes->addWidget(BtnSalvar);
    botoes->addWidget(BtnImportar);
    botoes->addWidget(BtnGerarTxt);
    botoes->addStretch();
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(BtnVoltar);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(pNome);
    coluna->addLayout(busca);
    coluna->addWidget(Grade, 1);
    coluna->addWidget(lblDica);
    coluna->addWidget(lblStatus);
    coluna->addLayout(botoes);
    resize(720, 520);

    CdsDados.OnFilterRecord = [this](ClientDataSet &ds) {
        return ds.FieldByName(QStringLiteral("DESCRICAO")).AsString().toUpper().contains(filtro_);
    };

    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { Pesquisa(EdPesquisa->text()); });
    connect(EdPesquisa, &QLineEdit::textChanged, this, &TFrmPesquisaTCE::Pesquisa);
    connect(EdPesquisa, &QLineEdit::returnPressed, this, [this] { Pesquisa(EdPesquisa->text()); });
    connect(BtnInserir, &QPushButton::clicked, this, &TFrmPesquisaTCE::BtnInserirClick);
    connect(BtnSalvar, &QPushButton::clicked, this, &TFrmPesquisaTCE::BtnSalvarClick);
    connect(BtnImportar, &QPushButton::clicked, this, &TFrmPesquisaTCE::BtnImportarClick);
    connect(BtnGerarTxt, &QPushButton::clicked, this, &TFrmPesquisaTCE::BtnGerarTxtClick);
    connect(BtnSelecionar, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::doubleClicked, this, &TFrmPesquisaTCE::GradeDuploClique);
    connect(spHelp, &QToolButton::clicked, this, [] {
        Caixa(QStringLiteral("Para atualizar esta lista, baixe e instale o módulo de arquivos auxiliares do sistema "
                             "(atualizador automático ou site), que traz a lista do Tribunal de Contas."),
              TipoMensagem::Informacao, QStringLiteral("ATENÇÃO"));
    });
}

TFrmPesquisaTCE::~TFrmPesquisaTCE()
{
    Grade->Liga(nullptr);
}

bool TFrmPesquisaTCE::emEdicao() const
{
    return CdsDados.State() == DataSetState::Edit || CdsDados.State() == DataSetState::Insert;
}

void TFrmPesquisaTCE::AbreLista()
{
    arquivoLista_ = ArquivoListaTce(VarLISTA);
    arquivoTexto_ = ArquivoTextoLista(arquivoLista_);
    recusada_ = false;
    try {
        if (QFile::exists(arquivoLista_))
            CarregaLista(CdsDados, arquivoLista_);
        else
            CriaListaVazia(CdsDados, arquivoLista_);
    } catch (const EListaInvalida &e) {
        // Shown empty and never saved over: only an import replaces such a file.
        recusada_ = true;
        DefineEstruturaLista(CdsDados);
        CdsDados.CreateDataSet();
        MensagemOk(QString::fromStdString(e.what()), TipoMensagem::Erro);
    }
    BtnInserir->setEnabled(!recusada_);
    Pesquisa(EdPesquisa->text());
}

void TFrmPesquisaTCE::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !CdsDados.Active())
        AbreLista();
    QDialog::showEvent(event);
}

void TFrmPesquisaTCE::Pesquisa(const QString &texto)
{
    if (!CdsDados.Active())
        return;
    filtro_ = texto.toUpper();
    // Off and on again, so that a changed text filters anew.
    CdsDados.SetFiltered(false);
    CdsDados.SetFiltered(!EstaVazio(texto));
}

void TFrmPesquisaTCE::BtnInserirClick()
{
    if (recusada_ || !CdsDados.Active())
        return;
    CdsDados.Append();
    lblDica->setVisible(VarLISTA == kListaExtraOrc);
    BtnSalvar->setEnabled(true);
    // The new row is the grid's last; the code is typed first.
    const int linha = Grade->Modelo()->LinhaInsercao();
    if (linha >= 0)
        Grade->setCurrentIndex(Grade->Modelo()->index(linha, 0));
    Grade->setFocus();
}

bool TFrmPesquisaTCE::BtnSalvarClick()
{
    Grade->ConfirmaEdicao();
    if (recusada_) {
        // What is on screen is not the list: written over the file it would lose the codes
        // that the file, damaged as it is, may still hold.
        if (CdsDados.Active() && (emEdicao() || CdsDados.ChangeCount() > 0)) {
            CdsDados.Cancel();
            CdsDados.CancelUpdates();
            MensagemOk(ListaNaoLida(), TipoMensagem::Erro);
        }
        BtnSalvar->setEnabled(false);
        return true;
    }
    linhaRecusada_ = false;
    try {
        if (CdsDados.Active() && (emEdicao() || CdsDados.ChangeCount() > 0)) {
            if (!caracteresGravaveis()) {
                linhaRecusada_ = true;
                return false;
            }
            if (emEdicao())
                CdsDados.Post();
            GravaLista(CdsDados, arquivoLista_);
            MensagemOk(QStringLiteral("Dados Gravados com Sucesso!"), TipoMensagem::Informacao);
        }
    } catch (const std::exception &e) {
        Caixa(QStringLiteral("Erro ao Gravar a Informação. Tente Novamente!\r\r") + QString::fromStdString(e.what()),
              TipoMensagem::Erro, QStringLiteral("Atenção"));
        return false;
    }
    BtnSalvar->setEnabled(false);
    return true;
}

void TFrmPesquisaTCE::done(int resultado)
{
    if (resultado != mrOk) {
        // "&Voltar", Esc: the row being typed is cancelled, what was posted is saved, and the
        // dialog closes whatever the save says (its refusal says what was not saved).
        saindo_ = true;
        // The cell being typed into is dropped with its row, not written into the list.
        Grade->reset();
        CdsDados.Cancel();
        BtnSalvarClick();
        saindo_ = false;
        QDialog::done(resultado);
        return;
    }
    // Chosen with a row refused: the dialog stays open for it to be corrected.
    if (!BtnSalvarClick() && linhaRecusada_)
        return;
    QDialog::done(resultado);
}

int TFrmPesquisaTCE::linhaDigitada() const
{
    // The row being typed is the grid's insertion row or a row of the list.
    return CdsDados.State() == DataSetState::Insert ? Grade->Modelo()->LinhaInsercao()
           : emEdicao()                              ? CdsDados.RecNo() - 1
                                                     : -1;
}

bool TFrmPesquisaTCE::recusaLinha(int linha, const QString &campo, const QString &motivo)
{
    Caixa(motivo + (saindo_ ? QStringLiteral("\r\rNada foi gravado: a lista ficou como estava antes da alteração.")
                            : QStringLiteral("\r\rNada foi gravado. Corrija a linha, que continua na lista como foi digitada, e "
                                             "salve novamente.")),
          TipoMensagem::Erro, QStringLiteral("Atenção"));
    const int coluna = Grade->Modelo()->ColunaDoCampo(campo);
    // The row being typed is already the grid's current one: moving would post it.
    if (!emEdicao() && linha > 0)
        Grade->setCurrentIndex(Grade->Modelo()->index(linha - 1, qMax(coluna, 0)));
    else if (coluna >= 0 && linha > 0 && linha - 1 == linhaDigitada())
        Grade->setCurrentIndex(Grade->currentIndex().siblingAtColumn(coluna));
    Grade->setFocus();
    return false;
}

bool TFrmPesquisaTCE::caracteresGravaveis()
{
    const DataSetField &codigo = CdsDados.FieldByName(QStringLiteral("CODIGO"));
    const DataSetField &descricao = CdsDados.FieldByName(QStringLiteral("DESCRICAO"));
    // The row being typed first, where the grid shows it: it stays being typed.
    if (emEdicao()) {
        const int digitada = linhaDigitada();
        if (const auto c = CaractereQueAListaNaoGuarda(codigo.AsString(), descricao.AsString()))
            return recusaLinha(digitada + 1, c->campo, TextoCaractereRecusado(digitada + 1, codigo.AsString(), *c));
    }
    // The other rows, the ones a search hides too: a list another program wrote in the XML form
    // may hold such a character, and a row typed into a cell is posted with it. The search is
    // lifted meanwhile (which posts the row being typed, found good above) and put back.
    const bool pesquisa = CdsDados.Filtered();
    CdsDados.SetFiltered(false);
    struct Recusa {
        int linha;  // in the whole list, from 1
        QString codigo;
        CaractereRecusado caractere;
        DataSetBookmark marca;
    };
    std::optional<Recusa> recusa;
    const int digitada = linhaDigitada();
    for (int r = 0; r < CdsDados.RecordCount() && !recusa; ++r) {
        if (r == digitada && CdsDados.State() == DataSetState::Edit)
            continue;
        const QString c = dataset::toText(CdsDados.ValueAt(r, codigo.Index()), codigo.DataType());
        const QString d = dataset::toText(CdsDados.ValueAt(r, descricao.Index()), descricao.DataType());
        if (const auto recusado = CaractereQueAListaNaoGuarda(c, d)) {
            DataSetBookmark marca = 0;  // to find the row again once the search is back
            if (pesquisa) {
                CdsDados.SetRecNo(r + 1);
                marca = CdsDados.GetBookmark();
            }
            recusa = Recusa{r + 1, c, *recusado, marca};
        }
    }
    if (pesquisa)
        CdsDados.SetFiltered(true);
    if (!recusa)
        return true;
    if (!pesquisa)
        return recusaLinha(recusa->linha, recusa->caractere.campo, TextoCaractereRecusado(recusa->linha, recusa->codigo, recusa->caractere));
    // Named by its line in the grid the search shows, or, hidden, by its line in the whole list.
    if (CdsDados.BookmarkValid(recusa->marca)) {
        CdsDados.GotoBookmark(recusa->marca);
        const int linha = CdsDados.RecNo();
        return recusaLinha(linha, recusa->caractere.campo, TextoCaractereRecusado(linha, recusa->codigo, recusa->caractere));
    }
    return recusaLinha(0, recusa->caractere.campo,
                       TextoCaractereRecusado(recusa->linha, recusa->codigo, recusa->caractere)
                           + QStringLiteral(" A pesquisa \"%1\" esconde esta linha: apague o texto da pesquisa para vê-la.")
                                 .arg(EdPesquisa->text()));
}

void TFrmPesquisaTCE::GradeDuploClique()
{
    if (emEdicao()) {
        MensagemOk(QStringLiteral("Existe um registro sendo inserido. Verifique!"));
        return;
    }
    done(mrOk);
}

void TFrmPesquisaTCE::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ControlModifier)) {
        BtnGerarTxt->setVisible(!BtnGerarTxt->isVisible());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPesquisaTCE::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == EdPesquisa && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Down) {
        Grade->setFocus();
        return true;
    }
    return QDialog::eventFilter(alvo, evento);
}

QString TFrmPesquisaTCE::ListaNaoLida() const
{
    return QStringLiteral("A lista \"%1\" não foi lida: nada foi gravado, e o arquivo da lista e o arquivo TXT \"%2\" "
                          "ficaram como estavam.\r\rPara refazê-la, importe-a novamente a partir do arquivo TXT (botão \"Importar\").")
        .arg(QDir::toNativeSeparators(arquivoLista_), QDir::toNativeSeparators(arquivoTexto_));
}

void TFrmPesquisaTCE::BtnGerarTxtClick()
{
    if (!CdsDados.Active())
        return;
    // The twin of a list that was not read would be written empty over the very file its
    // import needs.
    if (recusada_) {
        MensagemOk(ListaNaoLida(), TipoMensagem::Erro);
        return;
    }
    // The codes the accounts already hold go into the extra-budget twin too, so that an
    // import of it keeps them in the list.
    const std::vector<CodigoDescricao> extras =
        VarLISTA == kListaExtraOrc ? CodigosExtraEmUso(dm->Conexao) : std::vector<CodigoDescricao>{};
    const bool filtrada = CdsDados.Filtered();
    CdsDados.SetFiltered(false);
    try {
        GravaTextoLista(CdsDados, arquivoTexto_, extras);
    } catch (const ECaractereRecusado &e) {
        CdsDados.SetFiltered(filtrada);
        MensagemOk(QString::fromStdString(e.what())
                       + QStringLiteral("\r\rO arquivo TXT não foi gravado (o que havia nele ficou como estava). Corrija o "
                                        "caractere e gere o arquivo novamente."),
                   TipoMensagem::Erro);
        return;
    } catch (...) {
        CdsDados.SetFiltered(filtrada);
        throw;
    }
    CdsDados.SetFiltered(filtrada);
    MensagemOk(QStringLiteral("Arquivo TXT criado com Sucesso!\rGravado na Pasta: ") + QDir::toNativeSeparators(arquivoTexto_),
               TipoMensagem::Informacao);
}

void TFrmPesquisaTCE::BtnImportarClick()
{
    const int resposta = MensagemBotoes(QStringLiteral("Deseja realmente importa os dados novamente deste XML?"),
                                        TipoMensagem::Pergunta, mbYesNo, {QStringLiteral("&Sim"), QStringLiteral("&Não")},
                                        mrNo, 0, QStringLiteral("Atenção"));
    if (resposta != mrYes)
        return;
    auto importa = std::make_unique<TFrmImportaXML>(this);
    importa->PathTXT = arquivoTexto_;
    importa->PathXML = arquivoLista_;
    MostraFormComFundo(importa.get());
    importa.reset();
    CdsDados.Cancel();
    CdsDados.Close();
    AbreLista();
}
