/*
 * Runs the import of a month's payroll files from a chosen folder through the connection
 * dm->Conexao, with one status row per entry of ArquivosFolha. The folder last used is read from
 * the parameters file PRALMPARAM.ini and written back on each import, and the year comes from
 * Kelvro.ini beside the program, both read when the dialog is built. Importing checks folder and
 * month and disables the inputs. It then hands the work to TImportacaoFolha, whose per-file
 * callback updates the marks, counts and progress bar and keeps an error message for the end.
 */
#include "UImportaFolha.h"

#include "BaseDados.h"
#include "FileLookup.h"
#include "ImportacaoFolha.h"
#include "IniFile.h"
#include "UFundo.h"
#include "UOpenDiretorio.h"
#include "funcoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Located under the folder RetornaCaminho gives for "D"; this file holds the folder read in
// FormShow and written by each import.
QString ArquivoParametros() { return LocalizaArquivo(RetornaCaminho(QStringLiteral("D")), QStringLiteral("PRALMPARAM.ini")); }

}  // namespace

TfrmImportaFolha::TfrmImportaFolha(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportaFolha"));
    setWindowTitle(QStringLiteral("Importação dos Arquivos de Folha"));
    auto *coluna = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Importação de Dados da Folha de Pagamento"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    coluna->addWidget(titulo);

    coluna->addWidget(new QLabel(QStringLiteral("Selecione o Diretório Raiz onde estão os Arquivos \".CPF\":")));
    auto *linhaPasta = new QHBoxLayout;
    EdDiretorio = new QLineEdit;
    EdDiretorio->setObjectName(QStringLiteral("EdDiretorio"));
    EdDiretorio->setToolTip(
        QStringLiteral("Selecione o Diretório Raiz onde estão os Arquivos \".CPF\"\n\nExemplo: \"C:\\SIM\\01\\\""));
    // Kept as typed: folder names are case-sensitive here, and a capitalised path names
    // another folder (or none).
    BtnDiretorio = new QPushButton(QStringLiteral("..."));
    BtnDiretorio->setObjectName(QStringLiteral("BtnDiretorio"));
    connect(BtnDiretorio, &QPushButton::clicked, this, &TfrmImportaFolha::BtnDiretorioClick);
    linhaPasta->addWidget(EdDiretorio, 1);
    linhaPasta->addWidget(BtnDiretorio);
    coluna->addLayout(linhaPasta);

    auto *linhaMes = new QHBoxLayout;
    linhaMes->addWidget(new QLabel(QStringLiteral("Informe o Mês a Lançar :")));
    CboMes = new QComboBox;
    CboMes->setObjectName(QStringLiteral("CboMes"));
    CboMes->addItems(ItensMesFolha());
    CboMes->setMaxVisibleItems(13);
    // No month chosen at first: the import refuses to start until one is picked.
    CboMes->setCurrentIndex(-1);
    linhaMes->addWidget(CboMes);
    linhaMes->addStretch(1);
    coluna->addLayout(linhaMes);
    ChkExcluir = new QCheckBox(QStringLiteral("Excluir dados ja Importados do Periodo Selecionado?"));
    ChkExcluir->setObjectName(QStringLiteral("ChkExcluir"));
    ChkExcluir->setChecked(true);
    coluna->addWidget(ChkExcluir);

    auto *grade = new QGridLayout;
    // One grid row per file of ArquivosFolha: description, a tick and a cross both hidden until
    // that file's result arrives, then its record count; object names count from 1, so row 0 holds
    // V1, X1 and LabX1.
    for (size_t i = 0; i < ArquivosFolha().size(); ++i) {
        const int l = int(i);
        grade->addWidget(new QLabel(ArquivosFolha()[i].descricao + QStringLiteral(" ..........")), l, 0);
        V[i] = new QLabel(QStringLiteral("✓"));
        V[i]->setObjectName(QStringLiteral("V%1").arg(l + 1));
        V[i]->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
        X[i] = new QLabel(QStringLiteral("✗"));
        X[i]->setObjectName(QStringLiteral("X%1").arg(l + 1));
        X[i]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        LabX[i] = new QLabel(QStringLiteral("0 Registros"));
        LabX[i]->setObjectName(QStringLiteral("LabX%1").arg(l + 1));
        V[i]->hide();
        X[i]->hide();
        grade->addWidget(V[i], l, 1);
        grade->addWidget(X[i], l, 2);
        grade->addWidget(LabX[i], l, 3);
    }
    coluna->addLayout(grade);

    Progresso = new QProgressBar;
    Progresso->setObjectName(QStringLiteral("Progresso"));
    // The range runs from 0 to 9, and each file result other than an error adds one step.
    Progresso->setRange(0, 9);
    Progresso->setValue(0);
    coluna->addWidget(Progresso);
    auto *botoes = new QHBoxLayout;
    BtnImportar = new QPushButton(QStringLiteral("Importar Arquivos"));
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"));
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    connect(BtnImportar, &QPushButton::clicked, this, &TfrmImportaFolha::BtnImportarClick);
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addStretch(1);
    botoes->addWidget(BtnImportar);
    botoes->addWidget(BtnVoltar);
    coluna->addLayout(botoes);
    // Room for a folder's whole path.
    resize(720, sizeHint().height());

    // Called from the constructor, so the year and the saved folder are loaded before the dialog
    // is first shown.
    FormShow();
}

void TfrmImportaFolha::FormShow()
{
    const TIniFile kelvro(LocalizaArquivo(DiretorioExe(), QStringLiteral("Kelvro.ini")));
    // A missing or non-numeric year reads as 0, since toInt gives 0 for such text.
    Mexer = kelvro.ReadString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QString()).toInt();
    EdDiretorio->setText(TIniFile(ArquivoParametros()).ReadString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), QString()));
}

void TfrmImportaFolha::BtnDiretorioClick()
{
    TfrmOpenDiretorio escolha(this);
    escolha.AbreEm(EdDiretorio->text());
    MostraFormComFundo(&escolha);
    // The choice is taken only when it names an existing folder; otherwise the edit keeps its
    // text.
    if (!escolha.DiretorioSelecionado.isEmpty() && QFileInfo(escolha.DiretorioSelecionado).isDir())
        EdDiretorio->setText(escolha.DiretorioSelecionado);
}

void TfrmImportaFolha::Habilita(bool sim)
{
    // BtnVoltar is not among these four controls and is never disabled here.
    for (QWidget *w : std::initializer_list<QWidget *>{BtnImportar, EdDiretorio, BtnDiretorio, CboMes})
        w->setEnabled(sim);
}

void TfrmImportaFolha::BtnImportarClick()
{
    const QString pasta = EdDiretorio->text().trimmed();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        MensagemOk(QStringLiteral("Diretório informado não existe ou não está acessível, confira antes de continuar."));
        EdDiretorio->setFocus();
        return;
    }
    Caminho = EdDiretorio->text();
    Progresso->setRange(0, 9);
    Progresso->setValue(0);
    for (QLabel *l : LabX)
        l->setText(QStringLiteral("0 Registros"));
    // The folder is saved before the month is checked, so it is remembered even when no month is
    // chosen and the import does not start.
    TIniFile(ArquivoParametros()).WriteString(QStringLiteral("PRALM"), QStringLiteral("CAMINHOFOLHA"), Caminho);
    if (CboMes->currentIndex() < 0) {
        MensagemOk(QStringLiteral("Selecione o Mês de Referência Antes de Continuar!"));
        CboMes->setFocus();
        return;
    }

    Habilita(false);
    // Re-enables the inputs on every way out of the method, the early return after an error and an
    // exception included.
    struct Reabilita {
        TfrmImportaFolha *f;
        ~Reabilita() { f->Habilita(true); }
    } reabilita{this};
    for (size_t i = 0; i < 9; ++i) {
        V[i]->hide();
        X[i]->hide();
    }
    // The year read from Kelvro.ini, the month as the list's index plus one (index 0 gives 1), and
    // whether to delete the period's earlier data.
    TImportacaoFolha importacao(dm->Conexao, Mexer, CboMes->currentIndex() + 1, ChkExcluir->isChecked());
    QString erro;
    // The folder checked above: blanks typed around it are not the folder's.
    importacao.Importa(pasta, [&](size_t i, const ResultadoArquivoFolha &r) {
        // Only an Importado result shows the tick and a count; any other result shows the cross
        // and leaves the count at the zero set above.
        const bool ok = r.situacao == SituacaoArquivoFolha::Importado;
        V[i]->setVisible(ok);
        X[i]->setVisible(!ok);
        if (ok)
            LabX[i]->setText(QStringLiteral("%1 Registros").arg(r.registros));
        if (r.situacao == SituacaoArquivoFolha::Erro)
            erro = QStringLiteral("Erro ao importar arquivo. ") + ArquivosFolha()[i].tabela + QStringLiteral("\r\r") + r.erro;
        else
            Progresso->setValue(Progresso->value() + 1);
        // Repaints the marks and the bar between files while mouse and key input stay queued, so
        // the dialog is not acted on mid-import.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!erro.isEmpty()) {
        MensagemOk(erro + QStringLiteral("\rOs arquivos seguintes não foram importados."), TipoMensagem::Erro);
        return;
    }
    MensagemOk(QStringLiteral("Fim da Importação do(s) Arquivo(s)!"), TipoMensagem::Informacao);
}
