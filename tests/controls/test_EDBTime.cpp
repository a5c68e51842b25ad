// The data-aware time edit: the time text rules, and what typing and leaving write into a time
// field (padding, the end of the day, refused times, the silent abort of a post).
#include "Abort.h"
#include "ClientDataSet.h"
#include "DataSource.h"
#include "EDBTime.h"
#include "RegrasHora.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using apoio::digita;
using apoio::tecla;

TEST(RegrasHora, NormalizaValidaELeOTexto)
{
    struct Caso {
        const char *texto;
        const char *normalizado;
        bool valida;
        QTime valor;
    };
    const Caso casos[] = {
        {"8", "08:00:00", true, QTime(8, 0)},
        {"8:5", "08:05:00", true, QTime(8, 5)},
        {"8_:5_:__", "08:05:00", true, QTime(8, 5)},  // what the mask reads back
        {"", "00:00:00", true, QTime(0, 0)},
        {"23:59:59", "23:59:59", true, QTime(23, 59, 59)},
        {"24:00:00", "24:00:00", true, QTime(23, 59, 59, 999)},
        {"24", "24:00:00", true, QTime(23, 59, 59, 999)},
        {"24:00:01", "24:00:01", false, QTime(0, 0)},
        {"24:01", "24:01:00", false, QTime(0, 0)},
        {"23:60", "23:60:00", false, QTime(0, 0)},
        {"12:30:60", "12:30:60", false, QTime(0, 0)},
        {"25", "25:00:00", false, QTime(0, 0)},
        {"123:456", "23:56:00", true, QTime(23, 56)},  // each part keeps its last two digits
        {"1:2:3:4", "01:02:03", true, QTime(1, 2, 3)},  // past a third separator ignored
    };
    for (const Caso &c : casos) {
        const QString n = RegrasHora::Normaliza(QString::fromLatin1(c.texto));
        EXPECT_EQ(n, QString::fromLatin1(c.normalizado)) << c.texto;
        EXPECT_EQ(RegrasHora::Valida(n), c.valida) << c.texto;
        EXPECT_EQ(RegrasHora::Valor(n), c.valor) << c.texto;
    }
}

TEST(RegrasHora, FormataOFimDoDiaComo24Horas)
{
    struct Caso {
        QTime hora;
        bool segundos;
        const char *texto;
    };
    const Caso casos[] = {
        {QTime(8, 5, 9), true, "08:05:09"},
        {QTime(8, 5, 9), false, "08:05"},
        {QTime(0, 0), true, "00:00:00"},
        {QTime(23, 59, 59, 1), true, "23:59:59"},
        {QTime(23, 59, 59, 2), true, "24:00:00"},
        {QTime(23, 59, 59, 999), true, "24:00:00"},
        {QTime(23, 59, 59, 999), false, "24:00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RegrasHora::Formata(c.hora, c.segundos), QString::fromLatin1(c.texto)) << c.texto;
    EXPECT_EQ(RegrasHora::Mascara(true, QLatin1Char('_')), QStringLiteral("00:00:00;_"));
    EXPECT_EQ(RegrasHora::Mascara(false, QLatin1Char('#')), QStringLiteral("00:00;#"));
}

// ID integer, HORA time, MOMENTO date and time; the first record at 10:30:00.
class EditHora : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs().Add(QStringLiteral("ID"), DataSetFieldType::Integer);
        cds.FieldDefs().Add(QStringLiteral("HORA"), DataSetFieldType::Time);
        cds.FieldDefs().Add(QStringLiteral("MOMENTO"), DataSetFieldType::DateTime);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
        cds.FieldByName(QStringLiteral("HORA")).SetAsTime(QTime(10, 30));
        cds.Post();
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(2);
        cds.Post();
        cds.MergeChangeLog();
        cds.First();
        fonte = std::make_unique<TDataSource>(&cds);

        ed = new TEvDBTimeEdit;
        ed->SetDataSource(fonte.get());
        ed->SetDataField(QStringLiteral("HORA"));
        ed->OnTimeError = [this](QObject *sender) { erros.push_back(sender); };
        ed->OnExit = [this](QObject *) { ++saidas; };
        ASSERT_TRUE(tela.monta(ed)) << "the offscreen window did not take the focus";
        saidas = 0;
    }

    void TearDown() override { tela.janela.reset(); }

    void entra() { tela.entra(ed); }
    void sai() { tela.sai(); }

    QVariant campo(const char *nome = "HORA") { return cds.FieldByName(QString::fromLatin1(nome)).Value(); }

    ClientDataSet cds;
    std::unique_ptr<TDataSource> fonte;
    apoio::Tela tela;
    TEvDBTimeEdit *ed = nullptr;
    std::vector<QObject *> erros;
    int saidas = 0;
};

TEST_F(EditHora, DigitarCompletaAoSairEGravaSoAHora)
{
    struct Caso {
        const char *digitado;
        QTime gravada;
        const char *texto;
    };
    const Caso casos[] = {
        {"8", QTime(8, 0), "08:00:00"},
        {"8:5", QTime(8, 5), "08:05:00"},
        {"8.5", QTime(8, 5), "08:05:00"},  // a full stop is the separator
        {"235959", QTime(23, 59, 59), "23:59:59"},
        {"24", QTime(23, 59, 59, 999), "24:00:00"},
        {"000000", QTime(0, 0), "00:00:00"},  // typed midnight is written
    };
    for (const Caso &c : casos) {
        cds.Cancel();
        cds.First();
        saidas = 0;
        entra();
        digita(ed, QString::fromLatin1(c.digitado));
        EXPECT_EQ(cds.State(), DataSetState::Edit) << c.digitado;
        sai();
        EXPECT_EQ(campo().toTime(), c.gravada) << c.digitado;
        EXPECT_EQ(ed->text(), QString::fromLatin1(c.texto)) << c.digitado;
        EXPECT_EQ(saidas, 1) << c.digitado;
    }
    EXPECT_TRUE(erros.empty());
}

TEST_F(EditHora, FimDoDiaVoltaComo24Horas)
{
    entra();
    digita(ed, QStringLiteral("240000"));
    cds.Post();
    sai();
    EXPECT_EQ(campo().toTime(), QTime(23, 59, 59, 999));
    cds.Next();
    cds.First();  // reloaded from the record
    EXPECT_EQ(ed->text(), QStringLiteral("24:00:00"));
    EXPECT_EQ(ed->TimeValue(), QTime(23, 59, 59, 999));
}

TEST_F(EditHora, HoraImpossivelPrendeOFocoEAbortaOPost)
{
    for (const char *digitado : {"2360", "240001", "25"}) {
        erros.clear();
        saidas = 0;
        cds.Cancel();
        entra();
        digita(ed, QString::fromLatin1(digitado));
        sai();
        EXPECT_TRUE(ed->hasFocus()) << digitado;
        EXPECT_EQ(erros.size(), 1u) << digitado;
        EXPECT_EQ(saidas, 0) << digitado;
        EXPECT_THROW(cds.Post(), EAbort) << digitado;
        EXPECT_EQ(cds.State(), DataSetState::Edit) << digitado;
        EXPECT_EQ(campo().toTime(), QTime(10, 30)) << digitado;
    }
}

TEST_F(EditHora, CampoVazioMostraMeiaNoiteENaoEhGravadoSemMudanca)
{
    cds.Next();  // no time
    EXPECT_EQ(ed->text(), QStringLiteral("00:00:00"));
    entra();
    sai();
    cds.Edit();
    entra();
    sai();
    cds.Post();
    EXPECT_TRUE(campo().isNull() || !campo().isValid());  // left alone: still no value
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(EditHora, SemSegundosMostraHorasEMinutos)
{
    cds.Edit();
    cds.FieldByName(QStringLiteral("HORA")).SetAsTime(QTime(10, 30, 45));
    cds.Post();
    ed->SetShowSeconds(false);
    EXPECT_EQ(ed->text(), QStringLiteral("10:30"));
    EXPECT_EQ(ed->inputMask(), QStringLiteral("00:00;_"));
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("9"));
    sai();
    EXPECT_EQ(campo().toTime(), QTime(9, 0));
    EXPECT_EQ(ed->text(), QStringLiteral("09:00"));
}

TEST_F(EditHora, CampoDeDataEHoraGuardaSoAHora)
{
    ed->SetDataField(QStringLiteral("MOMENTO"));
    cds.Edit();
    cds.FieldByName(QStringLiteral("MOMENTO")).SetAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 15)));
    cds.Post();
    EXPECT_EQ(ed->text(), QStringLiteral("24:00:00"));  // a date with its time is past any day
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("0715"));
    sai();
    EXPECT_EQ(campo("MOMENTO").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(7, 15)));
    EXPECT_EQ(ed->text(), QStringLiteral("07:15:00"));
}

TEST_F(EditHora, EscDevolveOCampo)
{
    entra();
    digita(ed, QStringLiteral("11"));
    EXPECT_NE(ed->text(), QStringLiteral("10:30:00"));
    tecla(ed, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(ed->text(), QStringLiteral("10:30:00"));
    EXPECT_EQ(ed->selectedText().size(), ed->displayText().size());
}

TEST_F(EditHora, LetraSobreOTextoSelecionadoNaoApagaAHora)
{
    cds.Edit();
    entra();
    ed->selectAll();
    digita(ed, QStringLiteral("a "));
    EXPECT_EQ(ed->text(), QStringLiteral("10:30:00"));
    sai();
    EXPECT_EQ(campo().toTime(), QTime(10, 30));
}

TEST_F(EditHora, SoEditaQuandoODataSetPermite)
{
    fonte->SetAutoEdit(false);
    entra();
    digita(ed, QStringLiteral("1"));
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(ed->text(), QStringLiteral("10:30:00"));
}

}  // namespace
