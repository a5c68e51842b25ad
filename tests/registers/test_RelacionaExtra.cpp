// The relations of the extra-budget accounts and of the resource groups with the court's
// codes, on the demo municipality's database: each account once in the grid, the colours of
// the codes, and saves that go through or are refused.
#include "ApoioRegistros.h"

#include "Abort.h"
#include "ListasTCE.h"
#include "URelacionaExtra.h"
#include "UPesquisaTCE.h"
#include "URelacionaFonteRecurso.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFile>

#include <map>

namespace {

class RelacionaExtra : public BaseRegistros {
protected:
    void PreparaBase(fb::Connection &c) override
    {
        // A code the database refuses, to make a save fail on one row.
        fb::Statement(c, QStringLiteral("ALTER TABLE EXTRA ADD CONSTRAINT CK_TESTE_TCE CHECK (BALCO_TCE IS NULL OR BALCO_TCE <> '999999999')"))
            .execute();
    }

    // Extra-budget accounts: 9901 with two allocations and an item, 9902 with an item only,
    // 9903 with an allocation only, 9904 with neither.
    void ContasDeTeste()
    {
        for (int conta : {9901, 9902, 9903, 9904})
            Executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO) VALUES (?, 1, ?, 'Conta de teste')"),
                    {conta, QString::number(219000 + conta)});
        for (auto [ficha, conta] : {std::pair{99011, 9901}, {99012, 9901}, {99031, 9903}})
            Executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, CODLO) VALUES (?, 1, 'S', ?, ?)"),
                    {ficha, conta, QStringLiteral("0%1").arg(ficha)});
        for (int conta : {9901, 9902})
            Executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, FICHA_EXTRA) VALUES (?, 1, ?, 'x', 'S', ?)"),
                    {conta * 10, QStringLiteral("9%1").arg(conta), conta});
    }

    static std::map<int, int> VezesPorConta(ClientDataSet &cds)
    {
        std::map<int, int> vezes;
        for (cds.First(); !cds.Eof(); cds.Next())
            ++vezes[cds.FieldByName(QStringLiteral("EXTRA")).AsInteger()];
        return vezes;
    }

    static bool Vai(ClientDataSet &cds, int conta)
    {
        return cds.Locate(QStringLiteral("EXTRA"), conta);
    }
};

TEST_F(RelacionaExtra, TheGridListsEachExtraBudgetAccountOnceWithItsFilter)
{
    ContasDeTeste();
    TFrmRelacionaExtra f;
    f.show();
    ClientDataSet &grade = f.Dados()->CdsGrid;
    const std::map<int, int> vezes = VezesPorConta(grade);
    for (const auto &[conta, n] : vezes)
        EXPECT_EQ(n, 1) << conta;
    EXPECT_EQ(vezes.count(9901), 1u);
    EXPECT_EQ(vezes.count(9902), 1u);
    EXPECT_EQ(vezes.count(9903), 1u);
    EXPECT_EQ(vezes.count(9904), 0u);
    ASSERT_TRUE(Vai(grade, 9901));
    EXPECT_EQ(grade.FieldByName(QStringLiteral("CODLO")).AsString(), QStringLiteral("099011"));
    EXPECT_EQ(grade.FieldByName(QStringLiteral("CODRE")).AsString(), QStringLiteral("99901"));
    ASSERT_TRUE(Vai(grade, 9903));
    EXPECT_TRUE(grade.FieldByName(QStringLiteral("CODRE")).IsNull());

    f.ChkVazios->setChecked(true);
    f.ChkVaziosClick();
    for (grade.First(); !grade.Eof(); grade.Next())
        EXPECT_TRUE(grade.FieldByName(QStringLiteral("BALCO_TCE")).AsString().trimmed().isEmpty());
    EXPECT_TRUE(Vai(grade, 9902));
    EXPECT_FALSE(grade.Locate(QStringLiteral("BALCO"), QStringLiteral("218810")));  // it has its code
    f.ChkVazios->setChecked(false);
    f.ChkVaziosClick();
    EXPECT_EQ(VezesPorConta(grade).size(), vezes.size());
}

TEST_F(RelacionaExtra, AFailedSaveKeepsThePendingRowsAndSaysWhy)
{
    ContasDeTeste();
    TFrmRelacionaExtra f;
    f.show();
    ClientDataSet &grade = f.Dados()->CdsGrid;
    ASSERT_TRUE(Vai(grade, 9901));
    f.DefineCodigo(QStringLiteral("100099999"));
    ASSERT_TRUE(Vai(grade, 9902));
    f.DefineCodigo(QStringLiteral("999999999"));
    caixas.limpa();
    f.BtnSalvarClick();
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_TRUE(caixas.mostradas()[0].texto.contains(QStringLiteral("CK_TESTE_TCE"))) << caixas.mostradas()[0].texto.toStdString();
    EXPECT_EQ(grade.ChangeCount(), 2);
    EXPECT_TRUE(TransacaoFechada());
    EXPECT_TRUE(Consulta(QStringLiteral("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 9901")).isNull());

    ASSERT_TRUE(Vai(grade, 9902));
    f.DefineCodigo(QStringLiteral("100099998"));
    caixas.limpa();
    f.BtnSalvarClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
    EXPECT_EQ(grade.ChangeCount(), 0);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 9901")).toString(), QStringLiteral("100099999"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT BALCO_TCE FROM EXTRA WHERE EXTRA = 9902")).toString(), QStringLiteral("100099998"));
    // The shared connection was never let go of.
    EXPECT_TRUE(dm->Conexao.connected());
}

TEST_F(RelacionaExtra, CodeCellsShowWhetherTheCodeIsBlankOrOutOfTheLocalList)
{
    // The local copy knows one code; a missing one is created empty.
    const QString local = TFrmRelacionaExtra::ArquivoListaLocal();
    {
        ClientDataSet cds;
        GravaListaDeLinhas(cds, local, {{QStringLiteral("100030000"), QStringLiteral("Contribuição")}});
    }
    TFrmRelacionaExtra f;
    f.show();
    ClientDataSet &grade = f.Dados()->CdsGrid;
    auto linha = [&](const QString &balco) {
        EXPECT_TRUE(grade.Locate(QStringLiteral("BALCO"), balco));
        return grade.RecNo() - 1;
    };
    struct Caso {
        const char *balco;  // the demo's account
        bool marcada;
        const char *campo;
        TColor cor;
    };
    const Caso casos[] = {
        {"218810", false, "BALCO_TCE", 0},         // in the list: the stripe
        {"218811", false, "BALCO_TCE", 0x80FFFF},  // filled, not in the list
        {"218814", false, "BALCO_TCE", 0x8080FF},  // blank
        {"218814", false, "DESCRICAO", 0},         // other cells: the stripe
        {"218814", true, "DESCRICAO", 0x0000FF},   // selected on a row without code
        {"218811", true, "BALCO", 0x6CB6FF},       // selected
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.balco) + " " + c.campo);
        const int l = linha(QLatin1String(c.balco));
        const TColor listra = l % 2 == 0 ? 0xC5DADA : 0xF7F9F9;
        const TColor esperada = c.cor == 0 ? listra : c.cor;
        EXPECT_EQ(f.CorDaCelula(l, QLatin1String(c.campo), c.marcada), CorDeTColor(esperada));
    }
    EXPECT_TRUE(QFile::exists(local));
}

TEST_F(RelacionaExtra, ResourceGroupsTakeTheirCodeThroughACountedSave)
{
    Executa(QStringLiteral("UPDATE FONGRUPO SET FONGRUPOTCE = '' WHERE FONGRUPO = '001'"));
    TFrmRelacionaFonteRecurso f;
    f.show();
    ClientDataSet &grade = f.Modulo()->CdsGrid;
    const int todos = grade.RecordCount();
    f.ChkVazios->setChecked(true);
    f.ChkVaziosClick();
    // The demo's two groups without a code, and one whose code was blanked.
    QStringList vazios;
    for (grade.First(); !grade.Eof(); grade.Next())
        vazios << grade.FieldByName(QStringLiteral("FONGRUPO")).AsString();
    EXPECT_EQ(vazios, (QStringList{QStringLiteral("001"), QStringLiteral("007"), QStringLiteral("008")}));
    EXPECT_EQ(f.CorDaCelula(0, QStringLiteral("FONGRUPOTCE"), false), CorDeTColor(0x8080FF));
    EXPECT_THROW(grade.Append(), EAbort);

    GravaCelula(grade, 1, QStringLiteral("FONGRUPOTCE"), QStringLiteral("124"));
    f.BtnOkClick();
    ASSERT_EQ(caixas.mostradas().size(), 1u);
    EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(caixas.mostradas()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.mostradas()[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT FONGRUPOTCE FROM FONGRUPO WHERE FONGRUPO = '007'")).toString(), QStringLiteral("124"));
    EXPECT_TRUE(TransacaoFechada());
    f.ChkVazios->setChecked(false);
    f.ChkVaziosClick();
    EXPECT_EQ(grade.RecordCount(), todos);
}

TEST_F(RelacionaExtra, TheFilterKeepsTheCodesTypedAndNotYetSaved)
{
    ContasDeTeste();
    Executa(QStringLiteral("UPDATE FONGRUPO SET FONGRUPOTCE = '' WHERE FONGRUPO = '001'"));
    const QVariant contaComCodigo = Consulta(QStringLiteral("SELECT EXTRA FROM EXTRA WHERE BALCO = '218810'"));
    TFrmRelacionaExtra extra;
    TFrmRelacionaFonteRecurso fonte;
    struct Caso {
        TFrmRelacao *tela;
        ClientDataSet *grade;
        QString tabela;
        QString campo;
        QVariant semCodigo;  // kept by the filter
        QVariant comCodigo;  // hidden by it
        QString codigoA, codigoB;
    };
    const Caso casos[] = {
        {&extra, &extra.Dados()->CdsGrid, QStringLiteral("EXTRA"), QStringLiteral("BALCO_TCE"), 9901, contaComCodigo,
         QStringLiteral("100011111"), QStringLiteral("100022222")},
        {&fonte, &fonte.Modulo()->CdsGrid, QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPOTCE"),
         QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("111"), QStringLiteral("222")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela.toStdString());
        ClientDataSet &grade = *c.grade;
        c.tela->show();
        auto digita = [&](const QVariant &chave, const QString &codigo) {
            ASSERT_TRUE(grade.Locate(c.tabela, chave));
            GravaCelula(grade, grade.RecNo() - 1, c.campo, codigo);
        };
        auto naGrade = [&](const QVariant &chave) {
            if (!grade.Locate(c.tabela, chave))
                return QStringLiteral("(oculta)");
            return grade.FieldByName(c.campo).AsString().trimmed()
                   + (grade.UpdateStatus() == DataSetUpdateStatus::Modified ? QStringLiteral(" pendente") : QString());
        };
        digita(c.semCodigo, c.codigoA);
        digita(c.comCodigo, c.codigoB);

        c.tela->ChkVazios->click();
        EXPECT_EQ(naGrade(c.semCodigo), c.codigoA + QStringLiteral(" pendente"));
        EXPECT_EQ(naGrade(c.comCodigo), QStringLiteral("(oculta)"));
        c.tela->ChkVazios->click();
        EXPECT_EQ(naGrade(c.semCodigo), c.codigoA + QStringLiteral(" pendente"));
        EXPECT_EQ(naGrade(c.comCodigo), c.codigoB + QStringLiteral(" pendente"));

        // Saved with the filter on, the code of the hidden row is stored as well.
        c.tela->ChkVazios->click();
        caixas.limpa();
        c.tela->BtnGravar->click();
        EXPECT_EQ(grade.ChangeCount(), 0);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %2 = ?").arg(c.campo, c.tabela);
        EXPECT_EQ(Consulta(sql, {c.semCodigo}).toString().trimmed(), c.codigoA);
        EXPECT_EQ(Consulta(sql, {c.comCodigo}).toString().trimmed(), c.codigoB);
        EXPECT_TRUE(TransacaoFechada());
    }
}

// Runs `acao` on the code-list dialog once it is shown modally (the backdrop shows it after a
// short wait).
void NaPesquisa(std::function<void(TFrmPesquisaTCE &)> acao)
{
    auto *relogio = new QTimer;
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        if (auto *p = qobject_cast<TFrmPesquisaTCE *>(QApplication::activeModalWidget()); p && p->isVisible()) {
            relogio->stop();
            relogio->deleteLater();
            acao(*p);
        }
    });
    relogio->start(20);
}

TEST_F(RelacionaExtra, F2PicksTheCodeFromTheCourtsList)
{
    {
        ClientDataSet cds;
        GravaListaDeLinhas(cds, ArquivoListaTce(kListaExtraOrc),
                           {{QStringLiteral("100090000"), QStringLiteral("Consignações - Empréstimos Bancários")},
                            {QStringLiteral("100030000"), QStringLiteral("Contribuição ao Regime Próprio")}});
    }
    TFrmRelacionaExtra f;
    f.show();
    ClientDataSet &grade = f.Dados()->CdsGrid;
    ASSERT_TRUE(grade.Locate(QStringLiteral("BALCO"), QStringLiteral("218814")));
    QString titulo, situacao;
    NaPesquisa([&](TFrmPesquisaTCE &p) {
        titulo = p.pNome->text();
        situacao = p.lblStatus->text();
        p.Pesquisa(QStringLiteral("consigna"));
        p.BtnSelecionar->click();
    });
    f.Grade->setFocus();
    Tecla(f.Grade, QEvent::KeyPress, Qt::Key_F2);
    EXPECT_EQ(titulo, QStringLiteral("Relação de Conta Extra-Orçamentária do SIM"));
    EXPECT_EQ(situacao, QStringLiteral("218814 - Consignações - Empréstimos Bancários"));
    EXPECT_EQ(grade.FieldByName(QStringLiteral("BALCO")).AsString(), QStringLiteral("218814"));
    EXPECT_EQ(grade.FieldByName(QStringLiteral("BALCO_TCE")).AsString(), QStringLiteral("100090000"));
    EXPECT_EQ(grade.ChangeCount(), 1);

    // Leaving the list with "Voltar" changes nothing.
    NaPesquisa([](TFrmPesquisaTCE &p) { p.BtnVoltar->click(); });
    Tecla(f.Grade, QEvent::KeyPress, Qt::Key_F2);
    EXPECT_EQ(grade.FieldByName(QStringLiteral("BALCO_TCE")).AsString(), QStringLiteral("100090000"));
    EXPECT_TRUE(Caixas().isEmpty());
}

}  // namespace
