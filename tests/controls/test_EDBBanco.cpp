// The time and number edits of the daily-allowance register against its table in a real
// database: what is typed reaches the columns exactly and comes back as it was typed.
#include "ClientDataSet.h"
#include "DataSource.h"
#include "EDBNum.h"
#include "EDBTime.h"
#include "SqlProvider.h"
#include "TestDatabase.h"

#include "ApoioEdits.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>

namespace {

TEST(EditsNoBanco, HoraDeFimDoDiaEValorExatoVoltamComoDigitados)
{
    TestDatabase banco;
    SqlProvider provedor(banco.conexao());
    ClientDataSet cds;
    cds.SetProvider(&provedor);
    cds.SetCommandText(QStringLiteral("SELECT PKEMP, NUMSUB, HORA_SAIDA, VLR_UNI FROM PRALM_DIARIA"));
    cds.Open();
    TDataSource fonte(&cds);

    auto *painel = new QWidget;
    auto *hora = new TEvDBTimeEdit(painel);
    auto *valor = new TEvDBNumEdit(painel);
    auto *layout = new QHBoxLayout(painel);
    layout->addWidget(hora);
    layout->addWidget(valor);
    valor->setMinimumWidth(200);
    hora->SetDataSource(&fonte);
    hora->SetDataField(QStringLiteral("HORA_SAIDA"));
    valor->SetDataSource(&fonte);
    valor->SetDataField(QStringLiteral("VLR_UNI"));
    apoio::Tela tela;
    ASSERT_TRUE(tela.monta(painel)) << "the offscreen window did not take the focus";

    cds.Append();
    cds.FieldByName(QStringLiteral("PKEMP")).SetAsInteger(1);
    cds.FieldByName(QStringLiteral("NUMSUB")).SetAsInteger(7);
    tela.entra(hora);
    apoio::digita(hora, QStringLiteral("24"));
    tela.entra(valor);
    apoio::digita(valor, QStringLiteral("1234567890123,45"));
    tela.sai();
    cds.Post();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);

    cds.Close();
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(hora->text(), QStringLiteral("24:00:00"));
    EXPECT_EQ(valor->TextoSemFoco(), QStringLiteral("1.234.567.890.123,45"));
    std::unique_ptr<fb::Connection> outra = banco.novaConexao();
    fb::Statement st(*outra, QStringLiteral("SELECT CAST(VLR_UNI * 100 AS BIGINT) FROM PRALM_DIARIA"));
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toLongLong(), 123456789012345LL);
    st.close();
    tela.janela.reset();
}

}  // namespace
