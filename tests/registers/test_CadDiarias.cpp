// The daily-allowance register on the demo municipality's database: typing an allowance in,
// changing and deleting it, a save the database refuses, the page changes that must not drop
// what is being typed, the search, the liquidation check and the liquidation lookup.
#include "ApoioRegistros.h"

#include "ControlesDB.h"
#include "EDBNum.h"
#include "EDBTime.h"
#include "EDateEd.h"
#include "KelvroDBGrid.h"
#include "LocalizaLiquidacao.h"
#include "UCadDiarias.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <set>

namespace {

class CadDiarias : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        // A liquidation of an allowance commitment that has no allowance yet.
        pkemp = int(Conta(QStringLiteral("SELECT FIRST 1 T.PKEMP FROM PRALM_DIARIA T ORDER BY T.PKEMP, T.NUMSUB")));
        ASSERT_GT(pkemp, 0);
        Executa(QStringLiteral("INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, 90, '2026-01-20', 300)"), {pkemp});
    }

    QString Coluna(int numsub, const QString &coluna)
    {
        const QVariant v = Consulta(QStringLiteral("SELECT %1 FROM PRALM_DIARIA WHERE PKEMP = ? AND NUMSUB = ?").arg(coluna),
                                    {pkemp, numsub});
        return v.isNull() ? QString() : v.toString().trimmed();
    }
    long long Total() { return Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_DIARIA")); }

    int pkemp = 0;
};

TEST_F(CadDiarias, AnAllowanceIsTypedInChangedAndDeletedAndNoPageChangeDropsIt)
{
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    EXPECT_EQ(f.PG->currentIndex(), 1);  // the list in front
    const long long antes = Total();
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes));

    f.BitInserirClick();
    EXPECT_EQ(f.PG->currentIndex(), 0);
    ASSERT_EQ(m.cdsDiarias.State(), DataSetState::Insert);  // the page change did not reload
    Escreve(f.DbEdPkemp, QString::number(pkemp));
    Escreve(f.DbEdNumsub, QStringLiteral("90"));
    Escreve(f.DbEdNome, QStringLiteral("ANA D'ÁVILA"));
    Escreve(f.DbEdCidade, QStringLiteral("FORTALEZA"));
    Escreve(f.DbEdVlrTotal, QStringLiteral("300,00"));
    Escreve(f.HrSaida, QStringLiteral("8"));
    f.DbEdNome->setFocus();
    // Pages changed by the user or by code while typing keep the new allowance as it is.
    for (int pagina : {1, 0, 1, 0}) {
        f.PG->setCurrentIndex(pagina);
        ASSERT_EQ(m.cdsDiarias.State(), DataSetState::Insert) << pagina;
        EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("NUMSUB")).AsInteger(), 90);
        EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("ANA D'ÁVILA"));
    }
    f.BitOkClick();
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Total(), antes + 1);
    EXPECT_EQ(Coluna(90, QStringLiteral("NOME")), QStringLiteral("ANA D'ÁVILA"));
    EXPECT_EQ(Coluna(90, QStringLiteral("CIDADE")), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT CAST(VLR_TOTAL * 100 AS INTEGER) FROM PRALM_DIARIA WHERE PKEMP = ? AND NUMSUB = 90"),
                       {pkemp}).toInt(), 30000);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT HORA_SAIDA FROM PRALM_DIARIA WHERE PKEMP = ? AND NUMSUB = 90"), {pkemp}).toTime(),
              QTime(8, 0));
    EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes + 1));

    // The times are fields like the others of the mode: closed in browse mode.
    for (QWidget *hora : {static_cast<QWidget *>(f.HrSaida), static_cast<QWidget *>(f.HrChegada)})
        EXPECT_FALSE(hora->isEnabled()) << hora->objectName().toStdString();

    // Change: the screen edits the allowance shown, and a page change keeps the edit too.
    f.BitAlterarClick();
    EXPECT_EQ(m.cdsDiarias.State(), DataSetState::Edit);
    EXPECT_EQ(f.PG->currentIndex(), 0);
    EXPECT_TRUE(f.HrChegada->isEnabled());
    Escreve(f.DbEdCidade, QStringLiteral("SOBRAL"));
    f.DbEdNome->setFocus();
    f.PG->setCurrentIndex(1);
    f.PG->setCurrentIndex(0);
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("CIDADE")).AsString(), QStringLiteral("SOBRAL"));
    f.BitOkClick();
    EXPECT_EQ(Coluna(90, QStringLiteral("CIDADE")), QStringLiteral("SOBRAL"));
    EXPECT_EQ(Total(), antes + 1);

    // Delete: at once, without a question.
    f.BitExcluirClick();
    EXPECT_EQ(Total(), antes);
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
}

TEST_F(CadDiarias, ARefusedSaveShowsTheReasonRollsBackAndKeepsTheAllowance)
{
    const int numsub = int(Conta(QStringLiteral("SELECT MIN(NUMSUB) FROM PRALM_DIARIA WHERE PKEMP = ?"), {pkemp}));
    const QString nome = Coluna(numsub, QStringLiteral("NOME"));
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    const long long antes = Total();
    f.BitInserirClick();
    Escreve(f.DbEdPkemp, QString::number(pkemp));
    Escreve(f.DbEdNumsub, QString::number(numsub));  // that liquidation has its allowance already
    Escreve(f.DbEdNome, QStringLiteral("OUTRO"));
    f.DbEdCidade->setFocus();
    f.BitOkClick();

    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas().front().contains(QStringLiteral("Violação de Chave Primária!"))) << Caixas().front().toStdString();
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_EQ(Total(), antes);
    EXPECT_EQ(Coluna(numsub, QStringLiteral("NOME")), nome);
    // The refused allowance waits for a correction, still in edit mode; a page change does
    // not drop it.
    EXPECT_EQ(m.cdsDiarias.ChangeCount(), 1);
    EXPECT_TRUE(f.BitOk->isEnabled());
    EXPECT_TRUE(f.DbEdNumsub->isEnabled());
    f.PG->setCurrentIndex(1);
    f.PG->setCurrentIndex(0);
    EXPECT_EQ(m.cdsDiarias.ChangeCount(), 1);
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("OUTRO"));
    // Corrected where it stands, the same allowance is stored.
    Escreve(f.DbEdNumsub, QStringLiteral("90"));
    f.DbEdNome->setFocus();
    f.BitOkClick();
    EXPECT_EQ(Caixas().size(), 1);
    EXPECT_EQ(Coluna(90, QStringLiteral("NOME")), QStringLiteral("OUTRO"));
    EXPECT_EQ(Total(), antes + 1);
}

TEST_F(CadDiarias, AnAllowanceWithoutItsLiquidationIsRefusedAndKeptAsTyped)
{
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    const long long antes = Total();
    f.BitInserirClick();
    Escreve(f.DbEdNome, QStringLiteral("SEM LIQUIDAÇÃO"));
    f.DbEdCidade->setFocus();
    // Nothing chosen (the new record's 0 and 0), one number erased, a pair that names no
    // liquidation: each refused the same way.
    struct Caso {
        const char *pkemp;
        const char *numsub;
    };
    const QByteArray liquidacao = QByteArray::number(pkemp);
    const Caso casos[] = {{"0", "0"}, {liquidacao.constData(), ""}, {"", "90"}, {liquidacao.constData(), "89"}, {"999999", "1"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.pkemp) + "/" + c.numsub);
        if (c.pkemp != std::string("0")) {
            m.cdsDiarias.FieldByName(QStringLiteral("PKEMP")).SetAsString(QString::fromUtf8(c.pkemp));
            m.cdsDiarias.FieldByName(QStringLiteral("NUMSUB")).SetAsString(QString::fromUtf8(c.numsub));
        }
        const qsizetype caixasAntes = Caixas().size();
        f.BitOkClick();
        ASSERT_EQ(Caixas().size(), caixasAntes + 1);
        EXPECT_EQ(Caixas().last(), QStringLiteral("Obrigatório informar os dados da liquidação!"));
        EXPECT_EQ(Total(), antes);
        EXPECT_TRUE(TransacaoFechada());
        // Edit mode and the typing stay.
        EXPECT_EQ(m.cdsDiarias.State(), DataSetState::Insert);
        EXPECT_TRUE(f.BitOk->isEnabled());
        EXPECT_TRUE(f.DbEdNome->isEnabled());
        EXPECT_EQ(f.DbEdNome->text(), QStringLiteral("SEM LIQUIDAÇÃO"));
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_DIARIA WHERE PKEMP = 0 OR NUMSUB = 0")), 0);

    // Given its liquidation, the same allowance is stored and the screen returns to browse mode.
    Escreve(f.DbEdPkemp, QString::number(pkemp));
    Escreve(f.DbEdNumsub, QStringLiteral("90"));
    f.DbEdCidade->setFocus();
    f.BitOkClick();
    EXPECT_EQ(Total(), antes + 1);
    EXPECT_EQ(Coluna(90, QStringLiteral("NOME")), QStringLiteral("SEM LIQUIDAÇÃO"));
    EXPECT_FALSE(f.BitOk->isEnabled());
}

TEST_F(CadDiarias, LeavingTheLiquidationFieldForCancelOrOkAsksNothingOfItsOwn)
{
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    // The field left empty, or with a liquidation that does not exist: "Cancelar" takes the
    // focus (as a click does), then drops the record, with no box and no lookup.
    for (const QString &numsub : {QString(), QStringLiteral("89")}) {
        SCOPED_TRACE(numsub.toStdString());
        f.BitInserirClick();
        Escreve(f.DbEdPkemp, QString::number(pkemp));
        Escreve(f.DbEdNumsub, numsub);
        f.DbEdNumsub->setFocus();
        QCoreApplication::processEvents();
        const qsizetype caixasAntes = Caixas().size();
        VigiaModal<TFrmPesquisaLiquidacao> vigia([](TFrmPesquisaLiquidacao *p) { p->reject(); });
        f.BitCancelar->setFocus(Qt::MouseFocusReason);
        f.BitCancelar->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Caixas().size(), caixasAntes);
        EXPECT_EQ(vigia.Abertos(), 0);
        EXPECT_FALSE(m.EmEdicao());
        EXPECT_FALSE(f.BitCancelar->isEnabled());
    }
    // "Ok" with the field left empty: the save's own check tells it once and keeps edit mode.
    f.BitInserirClick();
    Escreve(f.DbEdPkemp, QString::number(pkemp));
    f.DbEdNumsub->setFocus();
    QCoreApplication::processEvents();
    const qsizetype caixasAntes = Caixas().size();
    f.BitOk->setFocus(Qt::MouseFocusReason);
    f.BitOk->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(Caixas().size(), caixasAntes + 1);
    EXPECT_EQ(Caixas().last(), QStringLiteral("Obrigatório informar os dados da liquidação!"));
    EXPECT_TRUE(m.EmEdicao());
}

TEST_F(CadDiarias, DeleteActsOnTheAllowanceClickedInTheList)
{
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    ASSERT_GE(m.cdsVIS.RecordCount(), 2);
    const long long antes = Total();
    auto chave = [&](int linha) {
        m.cdsVIS.SetRecNo(linha + 1);
        return std::pair{m.cdsVIS.FieldByName(QStringLiteral("PKEMP")).AsInteger(),
                         m.cdsVIS.FieldByName(QStringLiteral("NUMSUB")).AsInteger()};
    };
    const auto primeira = chave(0);
    const auto segunda = chave(1);
    m.cdsVIS.First();
    // The record page showed the first allowance; back on the list one click picks the second.
    f.PG->setCurrentIndex(0);
    f.PG->setCurrentIndex(1);
    ASSERT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("PKEMP")).AsInteger(), primeira.first);
    const QModelIndex celula = f.SIPDBGrid1->model()->index(1, 1);
    f.SIPDBGrid1->setCurrentIndex(celula);
    emit f.SIPDBGrid1->clicked(celula);
    f.BitExcluirClick();

    const QString existe = QStringLiteral("SELECT COUNT(*) FROM PRALM_DIARIA WHERE PKEMP = ? AND NUMSUB = ?");
    EXPECT_EQ(Total(), antes - 1);
    EXPECT_EQ(Conta(existe, {segunda.first, segunda.second}), 0);
    EXPECT_EQ(Conta(existe, {primeira.first, primeira.second}), 1);
    EXPECT_TRUE(Caixas().isEmpty());
}

TEST_F(CadDiarias, TheThreeAmountsCarryTheCalculatorButton)
{
    TFrmCadDiarias f;
    for (TEvDBNumEdit *valor : {f.DbEdQtd, f.DbEdVlrUni, f.DbEdVlrTotal}) {
        EXPECT_TRUE(valor->ShowButton()) << valor->objectName().toStdString();
        EXPECT_FALSE(valor->AutoHideCalculator()) << valor->objectName().toStdString();
    }
}

TEST_F(CadDiarias, TheReasonTakesNoMoreThanItsColumnHolds)
{
    TFrmCadDiarias f;
    MostraAtiva(f);
    f.BitInserirClick();
    f.MmMotivo->setFocus();
    Digita(f.MmMotivo, QString(300, QLatin1Char('x')));
    EXPECT_EQ(f.MmMotivo->toPlainText().size(), 255);
    f.MmMotivo->selectAll();
    f.MmMotivo->paste();  // nothing on the clipboard offscreen: the text stays within the limit
    EXPECT_LE(f.MmMotivo->Texto().size(), 255);
}

TEST_F(CadDiarias, SearchByCommitmentOrAgentWithTheTextAsAValue)
{
    Executa(QStringLiteral("UPDATE PRALM_DIARIA SET NOME = 'JOANA D''ARC' WHERE PKEMP = ? AND NUMSUB = "
                           "(SELECT MIN(NUMSUB) FROM PRALM_DIARIA WHERE PKEMP = ?)"),
            {pkemp, pkemp});
    const int nempg = int(Conta(QStringLiteral("SELECT NEMPG FROM DESPES WHERE PKEMP = ?"), {pkemp}));
    const long long doEmpenho = Conta(QStringLiteral("SELECT COUNT(*) FROM PRALM_DIARIA T JOIN DESPES S ON S.PKEMP = T.PKEMP "
                                                     "JOIN VIEWLIQ V ON V.PKEMP = T.PKEMP AND V.NUMSUB = T.NUMSUB WHERE S.NEMPG = ?"),
                                      {nempg});
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    struct Caso {
        QString texto;
        int opcao;
        long long quantos;
    };
    const Caso casos[] = {
        {QStringLiteral("D'ARC"), 1, 1},
        {QStringLiteral("' OR '1'='1"), 1, 0},
        {QString::number(nempg), 0, doEmpenho},
        {QStringLiteral("999999"), 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        m._Pesquisar(c.texto, c.opcao);
        EXPECT_EQ(m.cdsVIS.RecordCount(), c.quantos);
        EXPECT_EQ(f.pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.quantos));
    }
    EXPECT_TRUE(Caixas().isEmpty());

    // An empty text is refused, and the search edit emptied.
    f.edPesquisar->setText(QStringLiteral("   "));
    f.BtnPesquisarClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Informe o filtro da pesquisa!")});
    EXPECT_TRUE(f.edPesquisar->text().isEmpty());
    // A commitment number that is not a number fails in the database.
    EXPECT_ANY_THROW(m._Pesquisar(QStringLiteral("abc"), 0));
}

TEST_F(CadDiarias, TheLiquidationTypedIsCheckedAndTheLookupOpensWhenItIsNone)
{
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    struct Caso {
        QString numsub;
        QString pkemp;
        bool mensagem;
        bool pesquisa;
    };
    const Caso casos[] = {
        {QStringLiteral("90"), QString::number(pkemp), false, false},
        {QString(), QString::number(pkemp), true, false},
        {QStringLiteral("90"), QString(), true, false},
        {QStringLiteral("91"), QString::number(pkemp), false, true},
        {QStringLiteral("9'0"), QString::number(pkemp), false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.numsub + QLatin1Char('/') + c.pkemp).toStdString());
        const qsizetype caixasAntes = Caixas().size();
        VigiaModal<TFrmPesquisaLiquidacao> vigia([](TFrmPesquisaLiquidacao *p) { p->reject(); });
        m._ValidaNumsub(c.numsub, c.pkemp);
        QCoreApplication::processEvents();
        // The boxes this case showed, compared whole: a missing one fails the case, it never
        // reads past the end of the list.
        EXPECT_EQ(Caixas().mid(caixasAntes),
                  c.mensagem ? QStringList{QStringLiteral("Obrigatório informar os dados da liquidação!")} : QStringList{});
        EXPECT_EQ(vigia.Abertos() > 0, c.pesquisa);
    }
}

TEST_F(CadDiarias, TheLookupFiltersByItsFieldsAndFillsTheAllowance)
{
    // The supplier's tax number written with dots and a hyphen.
    const int codif = int(Conta(QStringLiteral("SELECT CODIF FROM DESPES WHERE PKEMP = ?"), {pkemp}));
    Executa(QStringLiteral("UPDATE DESFOR SET INSMF = '123.456.789-09', NOME = 'JOSÉ D''ÁVILA' WHERE CODIF = ?"), {codif});
    const long long todas = Conta(QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ V JOIN DESPES S ON S.PKEMP = V.PKEMP "
                                                 "JOIN DESFOR D ON S.CODIF = D.CODIF WHERE S.ELEMENTO = '14'"));
    const long long emJaneiro = Conta(QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ V JOIN DESPES S ON S.PKEMP = V.PKEMP "
                                                     "JOIN DESFOR D ON S.CODIF = D.CODIF WHERE S.ELEMENTO = '14' "
                                                     "AND V.DATAE BETWEEN '2026-01-01' AND '2026-01-31'"));
    const long long doCredor = Conta(QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ V JOIN DESPES S ON S.PKEMP = V.PKEMP "
                                                    "WHERE S.ELEMENTO = '14' AND S.CODIF = ?"),
                                     {codif});
    ASSERT_GT(todas, emJaneiro);

    TFrmPesquisaLiquidacao p;
    p.show();
    EXPECT_EQ(p.cdsLocLiq.RecordCount(), todas);
    struct Caso {
        const char *empenho;
        const char *nome;
        const char *inicio;
        const char *fim;
        long long quantos;
    };
    const Caso casos[] = {
        {"", "", "01/01/2026", "31/01/2026", emJaneiro},
        {"", "", "01/01/2026", "", todas},  // one date alone is ignored
        {"", "", "", "31/01/2026", todas},
        {"", "D'ÁVILA", "", "", doCredor},
        {"", "' OR '1'='1", "", "", 0},
        {"999999", "", "", "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nome) + c.inicio + "-" + c.fim);
        p.edEmpenho->setText(QString::fromUtf8(c.empenho));
        p.edNome->setText(QString::fromUtf8(c.nome));
        p.edDataIni->SetDateText(QString::fromUtf8(c.inicio));
        p.edDataFim->SetDateText(QString::fromUtf8(c.fim));
        p.Pesquisar();
        EXPECT_EQ(p.cdsLocLiq.RecordCount(), c.quantos);
    }
    p.close();

    // Chosen in the lookup, the liquidation fills the allowance: CPF in digits only.
    TFrmCadDiarias f;
    TDM_CadDiarias &m = *f.Modulo();
    MostraAtiva(f);
    f.BitInserirClick();
    VigiaModal<TFrmPesquisaLiquidacao> vigia([&](TFrmPesquisaLiquidacao *l) {
        ASSERT_TRUE(l->cdsLocLiq.Locate(QStringLiteral("PKEMP;NUMSUB"), QVariantList{pkemp, 90}));
        l->Ok();
    });
    f.BtnEntidadeClick();
    EXPECT_EQ(vigia.Abertos(), 1);
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("PKEMP")).AsInteger(), pkemp);
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("NUMSUB")).AsInteger(), 90);
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("JOSÉ D'ÁVILA"));
    EXPECT_EQ(m.cdsDiarias.FieldByName(QStringLiteral("CPF")).AsString(), QStringLiteral("12345678909"));
    EXPECT_EQ(f.DbEdPkemp->text(), QString::number(pkemp));
}

}  // namespace
