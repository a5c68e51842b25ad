// The investment, instalment and allocation registers of the pension fund on the demo
// municipality: the exit checks bind what is typed, the fund and account labels follow the row
// at hand, and a change or deletion touches one of two identical rows.
#include "ApoioRegistros.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "EDBNum.h"
#include "GradePesquisa.h"
#include "URPPSAlocacaoRecursos.h"
#include "URPPSInvestimento.h"
#include "URPPSParcelamento.h"
#include "uDM_RPPSAlocacaoRecursos.h"
#include "uDM_RPPSInvestimento.h"
#include "uDM_RPPSParcelamento.h"
#include "UPesquisar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Fixture on BaseRegistros with helpers that read the expected label texts straight from DESFOR
// and DESCON, so the tests compare the screen labels with the database rather than with fixed
// strings.
class RPPSInvestimento : public BaseRegistros {
protected:
    // Runs a parameterised query through Consulta, with the values bound rather than pasted into
    // the SQL, and returns the result as text.
    QString Texto(const QString &sql, const QVariantList &parametros = {}) { return Consulta(sql, parametros).toString(); }
    // Expected fund label: the NOME of the first DESFOR row with that INSMF, ordered by CODIF,
    // skipping kind '02' rows, which are not funds.
    QString NomeDoFundo(const QString &cnpj)
    {
        return Texto(QStringLiteral("SELECT FIRST 1 NOME FROM DESFOR WHERE INSMF = ? AND CODTIP <> '02' ORDER BY CODIF"), {cnpj});
    }
    // Expected account label: BANCO, AGENCIA and CONTAC of the account are read with three
    // separate lookups and joined by TextoContaBancaria.
    QString DescricaoDaConta(const QString &conta)
    {
        return TextoContaBancaria(Texto(QStringLiteral("SELECT BANCO FROM DESCON WHERE CONTA = ?"), {conta}),
                                  Texto(QStringLiteral("SELECT AGENCIA FROM DESCON WHERE CONTA = ?"), {conta}),
                                  Texto(QStringLiteral("SELECT CONTAC FROM DESCON WHERE CONTA = ?"), {conta}));
    }
};

// Every exit check of the three modules is driven from one table of typed texts, each with the
// found or not-found result it must give.
TEST_F(RPPSInvestimento, ExitChecksBindWhatIsTypedAndWhatCannotMatchIsNotFound)
{
    TDM_RPPSInvestimento investimento;
    TDM_RPPSParcelamento parcelamento;
    TDM_RPPSAlocacaoRecursos alocacao;
    QLabel fundo, conta;
    // The labels are attached before any check runs because the investment checks write into
    // Tela's labels, as the next test shows.
    investimento.Tela.LabForFun = &fundo;
    investimento.Tela.LabConta = &conta;
    // The codes come from the demo database instead of being fixed: a fund of kind '01', a
    // creditor of kind '02', and an account whose BANCO is not '000'.
    const QString cnpjFundo = Texto(QStringLiteral("SELECT FIRST 1 INSMF FROM DESFOR WHERE CODTIP = '01' ORDER BY CODIF"));
    const QString cnpjPessoa = Texto(QStringLiteral("SELECT FIRST 1 INSMF FROM DESFOR WHERE CODTIP = '02' ORDER BY CODIF"));
    const QString codConta = Texto(QStringLiteral("SELECT FIRST 1 CONTA FROM DESCON WHERE BANCO <> '000' ORDER BY CONTA"));

    using Checagem = std::function<bool(const QString &)>;
    // One table row: a name for failure messages, the check to call, the text passed to it, and
    // whether it must report found.
    struct Caso {
        const char *checagem;
        Checagem roda;
        QString texto;
        bool achou;
    };
    // Each check is wrapped in a lambda with one signature, so a single table can cover the three
    // modules and their different methods.
    const Checagem entidadeInvest = [&](const QString &t) { return investimento._ValidaEntidade(t); };
    const Checagem entidadeParc = [&](const QString &t) { return parcelamento._ValidaEntidade(t); };
    const Checagem entidadeAloca = [&](const QString &t) { return alocacao._VAlidaEntidade(t); };
    const Checagem fundoInvest = [&](const QString &t) { return investimento._AchaFornecedor(t, QStringLiteral("FUN")); };
    const Checagem contaInvest = [&](const QString &t) { return investimento._ValidaConta(t); };
    // Empty or blank text counts as found, so an empty field passes the exit. A valid code with a
    // dash, a quote or an extra character added must not match, so the typed text is compared
    // whole as a bound value.
    const Caso casos[] = {
        {"investment entity", entidadeInvest, QStringLiteral("1"), true},
        {"investment entity", entidadeInvest, QStringLiteral("999"), false},
        {"investment entity", entidadeInvest, QStringLiteral("1-"), false},
        {"investment entity", entidadeInvest, QStringLiteral("1'"), false},
        {"investment entity", entidadeInvest, QString(), true},
        {"instalment entity", entidadeParc, QStringLiteral("2"), true},
        {"instalment entity", entidadeParc, QStringLiteral("1-"), false},
        {"instalment entity", entidadeParc, QStringLiteral("1' or '1'='1"), false},
        {"instalment entity", entidadeParc, QStringLiteral("   "), true},
        {"allocation entity", entidadeAloca, QStringLiteral("3"), true},
        {"allocation entity", entidadeAloca, QStringLiteral("1-"), false},
        {"allocation entity", entidadeAloca, QStringLiteral("'"), false},
        {"allocation entity", entidadeAloca, QString(), true},
        {"fund", fundoInvest, cnpjFundo, true},
        {"fund", fundoInvest, cnpjPessoa, false},  // kind "02" is no fund
        {"fund", fundoInvest, QStringLiteral("12.345.678/0001-9'"), false},
        {"fund", fundoInvest, QStringLiteral("' OR ''='"), false},
        {"fund", fundoInvest, cnpjFundo + QStringLiteral("0"), false},  // longer than the column
        {"fund", fundoInvest, QString(), true},
        {"account", contaInvest, codConta, true},
        {"account", contaInvest, QStringLiteral("999999"), false},
        {"account", contaInvest, codConta + QStringLiteral("'"), false},
        {"account", contaInvest, QStringLiteral("0000000000001"), false},
    };
    // The check name and the quoted text go into the failure message, so a failing row can be
    // found in the table.
    for (const Caso &c : casos)
        EXPECT_EQ(c.roda(c.texto), c.achou) << c.checagem << " \"" << c.texto.toStdString() << '"';
    // No check may show a message box, and none may leave a transaction open after its lookup.
    EXPECT_TRUE(Caixas().isEmpty());
    EXPECT_TRUE(TransacaoFechada());
}

// Each label shows the fund or the account of the row at hand, blank when nothing is found:
// never the name left by an earlier row or an earlier check.
TEST_F(RPPSInvestimento, FundAndAccountLabelsShowTheRowAtHand)
{
    TDM_RPPSInvestimento m;
    QLabel fundo, conta;
    m.Tela.LabForFun = &fundo;
    m.Tela.LabConta = &conta;
    // _MostraRotulos is called only once. The labels still change after Next, Append and Cancel,
    // so this one call must keep them tied to the current row.
    m._MostraRotulos();
    ClientDataSet &cds = m.CdsRPPSInvest;
    cds.First();
    const QString cnpj1 = cds.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString();
    const QString conta1 = cds.FieldByName(QStringLiteral("COD_CONTA")).AsString();
    EXPECT_EQ(fundo.text(), NomeDoFundo(cnpj1));
    EXPECT_FALSE(fundo.text().isEmpty());
    EXPECT_EQ(conta.text(), DescricaoDaConta(conta1));

    // The checks: found, then not found.
    EXPECT_TRUE(m._ValidaConta(conta1));
    // A failed check clears its label, so no name left by an earlier row or check stays visible.
    EXPECT_FALSE(m._ValidaConta(QStringLiteral("999999")));
    EXPECT_EQ(conta.text(), QString());
    EXPECT_FALSE(m._AchaFornecedor(QStringLiteral("00.000.000/0000-00"), QStringLiteral("FUN")));
    EXPECT_EQ(fundo.text(), QString());
    // An empty CNPJ passes the check but finds no fund, so the label stays blank.
    EXPECT_TRUE(m._AchaFornecedor(QString(), QStringLiteral("FUN")));
    EXPECT_EQ(fundo.text(), QString());

    // Another row: another fund's name.
    while (!cds.Eof() && cds.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString() == cnpj1)
        cds.Next();
    ASSERT_FALSE(cds.Eof());
    const QString cnpj2 = cds.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString();
    EXPECT_EQ(fundo.text(), NomeDoFundo(cnpj2));
    EXPECT_NE(NomeDoFundo(cnpj2), NomeDoFundo(cnpj1));
    EXPECT_EQ(conta.text(), DescricaoDaConta(cds.FieldByName(QStringLiteral("COD_CONTA")).AsString()));

    // A new record has neither.
    cds.Append();
    EXPECT_EQ(fundo.text(), QString());
    EXPECT_EQ(conta.text(), QString());
    cds.Cancel();
    EXPECT_EQ(fundo.text(), NomeDoFundo(cds.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString()));
}

// A fund or an account the exit check does not find opens its lookup; the row chosen there
// fills the field and the label, and a lookup cancelled leaves the code as typed.
TEST_F(RPPSInvestimento, ACodeNotFoundOpensItsLookupWhoseChoiceFillsFieldAndLabel)
{
    TFrmRPPSInvestimento f;
    f.show();
    // The form is made active so activeModalWidget can find the lookup the form opens as a modal
    // dialog.
    QApplication::setActiveWindow(&f);
    ClientDataSet &cds = f._DM_RPPSInvestimento->CdsRPPSInvest;
    // Insert mode, so the typed codes go into the new row's fields.
    f.BtnIncluirClick();
    const QString cnpj = Texto(QStringLiteral("SELECT FIRST 1 INSMF FROM DESFOR WHERE CODTIP <> '02' ORDER BY CODIF"));
    const QString conta = Texto(QStringLiteral("SELECT FIRST 1 CONTA FROM DESCON ORDER BY CONTA"));

    QString titulo;
    // Queues a callback before the exit that opens the modal lookup. It runs once the lookup's
    // event loop starts, records the title, picks the first row and confirms. The ASSERT inside it
    // only ends the lambda.
    auto escolheOPrimeiro = [&] {
        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<TFrmPesquisar *>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            titulo = p->LabTitulo->text();
            p->CdsPesquisa.First();
            p->Confirmar();
        });
    };
    f.CNPJFundo->setFocus();
    Digita(f.CNPJFundo, QStringLiteral("99.999.999/9999-99"));
    escolheOPrimeiro();
    // Moving the focus runs the CNPJ exit check. The CNPJ typed is not a fund, so the lookup opens
    // and the queued callback answers it.
    f.CodConta->setFocus();  // leaves the CNPJ
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar Fornecedor "));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("CNPJ_FUNDO")).AsString(), cnpj);
    EXPECT_EQ(f.LabForFun->text(), NomeDoFundo(cnpj));
    // After the lookup the focus goes back to the CNPJ field instead of staying where setFocus
    // moved it.
    EXPECT_EQ(f.focusWidget(), f.CNPJFundo);

    QApplication::setActiveWindow(&f);  // the lookup took the activation with it
    f.CodConta->setFocus();
    // A code with a quote can match no account, so leaving the field opens the account lookup.
    Digita(f.CodConta, QStringLiteral("X'9"));
    escolheOPrimeiro();
    f.CNPJFundo->setFocus();  // leaves the account
    EXPECT_EQ(titulo, QStringLiteral("Pesquisar Contas Bancárias"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("COD_CONTA")).AsString(), conta);
    EXPECT_EQ(f.LabConta->text(), DescricaoDaConta(conta));

    QApplication::setActiveWindow(&f);
    // This time the queued callback rejects the lookup. The if covers the case where no lookup
    // opens.
    QTimer::singleShot(0, [] {
        if (auto *p = qobject_cast<TFrmPesquisar *>(QApplication::activeModalWidget()))
            p->reject();
    });
    f.CodConta->setFocus();
    // selectAll makes the typed 777 replace the code chosen earlier instead of being appended to
    // it.
    f.CodConta->selectAll();
    Digita(f.CodConta, QStringLiteral("777"));
    f.CNPJFundo->setFocus();
    // A cancelled lookup keeps the code as typed and leaves the account label blank.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("COD_CONTA")).AsString(), QStringLiteral("777"));
    EXPECT_EQ(f.LabConta->text(), QString());
    EXPECT_TRUE(Caixas().isEmpty());
}

// The amount edits show no value as zero, so only an amount edit emptied by the user misses
// the applied amount; the grid shows the amounts with thousands separators and two decimals.
TEST_F(RPPSInvestimento, TheAppliedAmountIsMissingWhenItsEditIsEmptied)
{
    TFrmRPPSInvestimento f;
    f.show();
    ClientDataSet &cds = f._DM_RPPSInvestimento->CdsRPPSInvest;
    // The applied amount is the fourth grid column from the right. The header check confirms the
    // position before the value is compared.
    const int coluna = f.DBGrid1->model()->columnCount() - 4;
    EXPECT_EQ(f.DBGrid1->model()->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Valor da Aplicação"));
    // The grid text must match pt-BR formatting with two decimals. For example, 1234.5 shows as
    // 1.234,50.
    EXPECT_EQ(f.DBGrid1->model()->index(0, coluna).data().toString(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(cds.FieldByName(QStringLiteral("VALOR_APLIC")).AsFloat(), 'f', 2));

    f.BtnIncluirClick();
    // The other fields get valid values so that the applied amount is left as the only one to
    // fail.
    const std::pair<const char *, QVariant> valores[] = {
        {"ENTIDADE", 1}, {"COD_INVEST", 78}, {"CNPJ_FUNDO", QStringLiteral("11.222.333/0001-81")}, {"ALOCACAO", QStringLiteral("999")},
        {"DATA_REF", QDate(2026, 2, 28)}, {"DESCR_INVEST", QStringLiteral("Outros")}, {"COD_CONTA", QStringLiteral("001004")}};
    for (const auto &[campo, valor] : valores)
        cds.FieldByName(QLatin1String(campo)).SetValue(valor);
    // A new row shows 0,00, not blank. Only emptying the edit, as done next, makes the amount
    // missing.
    EXPECT_EQ(f.ValorAplic->text(), QStringLiteral("0,00"));
    f.ValorAplic->setText(QString());
    f.BtnConfirmaClick();
    // Confirming shows the mandatory message, puts the focus back on the edit and writes no row
    // with code 78.
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Campo Valor da Aplicação Obrigatório!")});
    EXPECT_EQ(f.focusWidget(), f.ValorAplic);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM RPPS_INVESTIMENTO WHERE COD_INVEST = 78")), 0);
}

// An amount the screen shows as 0,00 and the user leaves alone is stored as the 0 shown, in
// the investments and the instalments alike; the grid then shows it as 0,00, not blank.
TEST_F(RPPSInvestimento, AmountsLeftAtZeroAreStoredAsZero)
{
    TFrmRPPSInvestimento investimento;
    TFrmRPPSParcelamento parcelamento;
    // Both forms are driven through TFrmRPPSCadastro: fields set through the dataset, amount edits
    // never touched, and the table and key used to read the row back.
    struct Caso {
        TFrmRPPSCadastro *tela;
        std::vector<std::pair<const char *, QVariant>> valores;
        std::vector<std::pair<const char *, TEvDBNumEdit *>> montantes;
        const char *tabela;
        const char *chave;
        QVariant codigo;
    };
    const Caso casos[] = {
        {&investimento,
         {{"ENTIDADE", 1}, {"COD_INVEST", 77}, {"CNPJ_FUNDO", QStringLiteral("11.222.333/0001-81")}, {"ALOCACAO", QStringLiteral("999")},
          {"DATA_REF", QDate(2026, 2, 28)}, {"DESCR_INVEST", QStringLiteral("Outros")}, {"COD_CONTA", QStringLiteral("001004")}},
         {{"VALOR_APLIC", investimento.ValorAplic}, {"VALOR_RESGATE", investimento.ValorResg},
          {"VALOR_RENDIMENTO", investimento.ValorRend}, {"SALDO_ATUAL", investimento.ValorSald}},
         "RPPS_INVESTIMENTO", "COD_INVEST", 77},
        {&parcelamento,
         {{"ENTIDADE", 1}, {"NUMERO_LEI", QStringLiteral("77/2026")}, {"DATA_PUBL", QDate(2026, 2, 2)},
          {"COMPET_PARC", QStringLiteral("Janeiro de 2026")}, {"DATA_REF", QDate(2026, 2, 28)}},
         {{"VALOR_PARCELA", parcelamento.ValorParc}},
         "RPPS_PARCELAMENTO", "NUMERO_LEI", QStringLiteral("77/2026")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        // Messages are cleared for each screen, so each one expects only its own save message.
        caixas.limpa();
        c.tela->show();
        c.tela->BtnIncluirClick();
        ClientDataSet &cds = c.tela->Modulo()->Dados();
        for (const auto &[campo, valor] : c.valores)
            cds.FieldByName(QLatin1String(campo)).SetValue(valor);
        // The amounts are never typed, so their edits must already show 0,00 before confirming.
        for (const auto &[campo, edit] : c.montantes)
            EXPECT_EQ(edit->text(), QStringLiteral("0,00")) << campo;
        c.tela->BtnConfirmaClick();
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
        for (const auto &[campo, edit] : c.montantes) {
            // The CAST reads the stored NUMERIC as text. A stored 0 reads "0.00", while a NULL
            // would not.
            const QVariant gravado = Consulta(QStringLiteral("SELECT CAST(%1 AS VARCHAR(30)) FROM %2 WHERE %3 = ?")
                                                  .arg(QLatin1String(campo), QLatin1String(c.tabela), QLatin1String(c.chave)),
                                              {c.codigo});
            EXPECT_EQ(gravado.toString(), QStringLiteral("0.00")) << campo;
            // Locate moves the dataset to the saved row. RecNo counts from 1, hence the -1 for the
            // grid row.
            ASSERT_TRUE(cds.Locate(QLatin1String(c.chave), c.codigo));
            const int coluna = c.tela->DBGrid1->Modelo()->ColunaDoCampo(QLatin1String(campo));
            EXPECT_EQ(c.tela->DBGrid1->model()->index(cds.RecNo() - 1, coluna).data().toString(), QStringLiteral("0,00")) << campo;
        }
        // Closing the screen before the next case keeps only one form on screen.
        c.tela->close();
    }
}

// An amount edit takes every digit its NUMERIC(15,2) column holds, thirteen before the comma,
// and the database stores exactly what was typed; a fourteenth is refused. A digit typed
// between the decimals of an amount shown whole takes its place.
TEST_F(RPPSInvestimento, AmountEditsTakeEveryDigitTheirColumnHolds)
{
    TFrmRPPSInvestimento f;
    MostraAtiva(f);
    ClientDataSet &cds = f._DM_RPPSInvestimento->CdsRPPSInvest;
    // The fund is none of the creditors: its lookup must not come up when browse mode, after
    // the save, takes the focus from the fields.
    int pesquisas = 0;
    // Checks every 5 ms for a visible lookup and rejects it so the test never blocks. The count of
    // lookups must still be 0 at the end.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<TFrmPesquisar *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            ++pesquisas;
            d->reject();
        }
    });
    vigia.start(5);
    f.BtnIncluirClick();
    const std::pair<const char *, QVariant> valores[] = {
        {"ENTIDADE", 1}, {"COD_INVEST", 79}, {"CNPJ_FUNDO", QStringLiteral("11.222.333/0001-81")}, {"ALOCACAO", QStringLiteral("999")},
        {"DATA_REF", QDate(2026, 2, 28)}, {"DESCR_INVEST", QStringLiteral("Outros")}, {"COD_CONTA", QStringLiteral("001004")}};
    for (const auto &[campo, valor] : valores)
        cds.FieldByName(QLatin1String(campo)).SetValue(valor);
    struct Caso {
        TEvDBNumEdit *edit;
        const char *coluna;
        QString digitado;
        const char *gravado;
    };
    // Last case: the digits up to the thirteenth are taken, the fourteenth (4) is refused, then
    // ",5" is added, giving 1234567890123,5, stored as 1234567890123.50.
    const Caso casos[] = {
        {f.ValorAplic, "VALOR_APLIC", QStringLiteral("1234,56"), "1234.56"},
        {f.ValorResg, "VALOR_RESGATE", QStringLiteral("123456,78"), "123456.78"},
        {f.ValorRend, "VALOR_RENDIMENTO", QStringLiteral("9999999999999,99"), "9999999999999.99"},
        {f.ValorSald, "SALDO_ATUAL", QStringLiteral("12345678901234,5"), "1234567890123.50"},  // the 14th refused
    };
    for (const Caso &c : casos) {
        // 13 integer digits is the NUMERIC(15,2) precision of 15 minus its scale of 2.
        EXPECT_EQ(c.edit->DigitosInteiros(), 13) << c.coluna;
        Escreve(c.edit, c.digitado);
    }
    // Moving the focus away makes the last amount edit lose focus before confirming.
    f.CodEnt->setFocus();
    f.BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    const auto gravado = [&](const char *coluna) {
        return Texto(QStringLiteral("SELECT CAST(%1 AS VARCHAR(30)) FROM RPPS_INVESTIMENTO WHERE COD_INVEST = 79")
                         .arg(QLatin1String(coluna)));
    };
    for (const Caso &c : casos)
        EXPECT_EQ(gravado(c.coluna), QLatin1String(c.gravado)) << c.coluna;

    // 10.120,73 altered at its end: End, Backspace, 4.
    caixas.limpa();
    f.BtnAlterarClick();
    // The value is set through the field, so the focused edit shows it whole, 10120,73, with no
    // thousands separator.
    cds.FieldByName(QStringLiteral("VALOR_RENDIMENTO")).SetAsFloat(10120.73);
    f.ValorRend->setFocus();
    EXPECT_EQ(f.ValorRend->text(), QStringLiteral("10120,73"));
    // End moves the cursor past 73 and Backspace deletes the 3, so the 4 typed lands in the last
    // decimal place: 10120,73 becomes 10120,74.
    for (int tecla : {int(Qt::Key_End), int(Qt::Key_Backspace)}) {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, tecla == Qt::Key_Backspace ? QStringLiteral("\b") : QString());
        QCoreApplication::sendEvent(f.ValorRend, &evento);
    }
    Digita(f.ValorRend, QStringLiteral("4"));
    f.CodEnt->setFocus();
    f.BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_EQ(gravado("VALOR_RENDIMENTO"), QStringLiteral("10120.74"));
    // After both saves, browse mode took the focus from the fields and no lookup came up.
    EXPECT_EQ(pesquisas, 0);
}

// Two allocations alike in every column, percentages that are no exact binary fraction among
// them: a change and a deletion each touch one of the two.
TEST_F(RPPSInvestimento, AChangeAndADeletionTouchOneOfTwoIdenticalRows)
{
    // Both inserts run the same statement, so the two rows match in every column, including
    // percentages like 33.3333 that are no exact binary fraction.
    const QString insere = QStringLiteral(
        "INSERT INTO RPPS_ALOCACAO_RECURSOS (ENTIDADE, DATA_APROV, PERC_TES_NAC, PERC_TIT_TN, DATA_REF) "
        "VALUES (3, '2026-02-10', 33.3333, 66.6667, '2026-02-28')");
    Executa(insere);
    Executa(insere);
    auto linhas = [&](const QString &condicao) {
        return Conta(QStringLiteral("SELECT COUNT(*) FROM RPPS_ALOCACAO_RECURSOS WHERE ENTIDADE = 3 AND ") + condicao);
    };
    // The ASSERT stops the test unless both copies exist before the form loads.
    ASSERT_EQ(linhas(QStringLiteral("PERC_TES_NAC = 33.3333")), 2);

    TFrmRPPSAlocacaoRecursos form;
    ClientDataSet &cds = form._DM_RPPSAlocacaoRecursos->CdsRPPSAloca;
    form.FormShow();
    ASSERT_TRUE(cds.Locate(QStringLiteral("ENTIDADE"), 3));
    form.BtnAlterarClick();
    // Changing one copy to 40 must leave one row at 40 and one still at 33.3333, so the update
    // must reach only the row being edited.
    cds.FieldByName(QStringLiteral("PERC_TES_NAC")).SetValue(40.0);
    form.BtnConfirmaClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Registro Gravado com Sucesso!")});
    EXPECT_EQ(linhas(QStringLiteral("PERC_TES_NAC = 40")), 1);
    EXPECT_EQ(linhas(QStringLiteral("PERC_TES_NAC = 33.3333")), 1);

    caixas.limpa();
    // Queues a Yes answer for the confirmation that the delete asks for.
    caixas.responde(mrYes);
    // Locating on both fields picks the changed copy, not the untouched one.
    ASSERT_TRUE(cds.Locate(QStringLiteral("ENTIDADE;PERC_TES_NAC"), QVariantList{3, 40.0}));
    form.BtnExcluirClick();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Deseja realmente Excluir o Registro?")});
    // Only the untouched copy is left, with both percentages as inserted.
    EXPECT_EQ(linhas(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(linhas(QStringLiteral("PERC_TES_NAC = 33.3333 AND PERC_TIT_TN = 66.6667")), 1);
    EXPECT_TRUE(TransacaoFechada());
}

}  // namespace
