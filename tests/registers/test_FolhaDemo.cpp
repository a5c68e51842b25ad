// The demo's payroll month: the nine files shipped under demo/folha are the demo database's
// own January payroll, the demo imports them without changing a row, and the comparison of
// the month agrees. After a change of the demo data, write the files again with
// PRALM_REGRAVA_FOLHA=1 (this test then writes them from the new demo database).
#include "ApoioRegistros.h"

#include "Cp1252.h"
#include "EEdBtn.h"
#include "ImportacaoFolha.h"
#include "UComparaFolha.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

class FolhaDemo : public BaseRegistros {
protected:
    // The month's rows of a file's table as the payroll system writes them: every field
    // quoted, Windows-1252, CR LF.
    QByteArray ConteudoDoMes(const ArquivoFolha &a)
    {
        auto conexao = base_->novaConexao();
        QString texto;
        {
            const QString colunas = a.colunas.join(QStringLiteral(", "));
            fb::Statement st(*conexao, QStringLiteral("SELECT %1 FROM %2 WHERE DTREFEDOCU = '202601' ORDER BY %1").arg(colunas, a.tabela));
            st.execute();
            while (st.next()) {
                QStringList campos;
                for (int i = 0; i < a.colunas.size(); ++i)
                    campos << QLatin1Char('"') + st.value(i).toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
                texto += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            }
        }
        conexao->close();
        return cp1252::encode(texto);
    }
};

TEST_F(FolhaDemo, TheShippedMonthIsTheDemoPayrollAndItsComparisonAgrees)
{
    const QString pasta = QStringLiteral(PRALM_SOURCE_DIR "/demo/folha/2026/01");
    const bool regrava = qEnvironmentVariableIsSet("PRALM_REGRAVA_FOLHA");
    std::vector<QByteArray> antes;
    for (const ArquivoFolha &a : ArquivosFolha()) {
        antes.push_back(ConteudoDoMes(a));
        QFile f(NomeArquivoFolha(pasta, a.prefixo, 2026, 1));
        if (regrava) {
            QDir().mkpath(pasta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(antes.back());
            f.close();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_EQ(f.readAll(), antes.back()) << a.prefixo.toStdString()
                                             << ": the demo payroll changed; write the files again with PRALM_REGRAVA_FOLHA=1";
    }
    // Names with accents and an address whose commas are quoted are part of the month.
    EXPECT_TRUE(antes[0].contains(cp1252::encode(QStringLiteral("ã"))) || antes[0].contains(cp1252::encode(QStringLiteral("é"))));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM SIM951 WHERE DTREFEDOCU = '202601' AND ENDEREAGEN NOT LIKE '%,%,%'")), 0);

    const auto r = TImportacaoFolha(dm->Conexao, 2026, 1, true).Importa(pasta);
    ASSERT_EQ(r.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(r[i].situacao, SituacaoArquivoFolha::Importado) << i << r[i].erro.toStdString();
        EXPECT_EQ(ConteudoDoMes(ArquivosFolha()[i]), antes[i]) << ArquivosFolha()[i].tabela.toStdString();
    }

    AnoExercicio = QStringLiteral("2026");
    TfrmComparaFolha tela;
    tela.cboMes->setCurrentIndex(0);
    tela.btnPesquisar->click();
    tela.EditArq->setText(NomeArquivoFolha(pasta, QStringLiteral("FP"), 2026, 1));
    tela.btnProcessar->click();
    EXPECT_EQ(tela.pnResultado->text(), QStringLiteral("Os Valores Conferem"));
}

}  // namespace
