// The engine's working datasets and their files, the log filter, and the three reports: their
// models on small fixtures, and one PDF of each read back as text.
#include "GerarArquivosTeste.h"

#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "LayoutsSIM.h"
#include "Messenger.h"
#include "Relatorios.h"
#include "TelaGeracao.h"
#include "funcoes.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <set>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace {

using T = TDM_GerarArquivosTeste;

const QStringList kArquivos = {"LOG_ERROS.XML", "DOC_OFICIO.XML", "DOC_ENTIDADE.XML", "LISTA_ARQUIVOS.XML", "DOC_ETIQUETA.XML"};

ClientDataSet &datasetDe(TDM_GerarArquivos &m, const QString &arquivo)
{
    if (arquivo == u"LOG_ERROS.XML")
        return m.CdsLOG;
    if (arquivo == u"DOC_OFICIO.XML")
        return m.cdsOficio;
    if (arquivo == u"DOC_ENTIDADE.XML")
        return m.cdsEnt;
    if (arquivo == u"LISTA_ARQUIVOS.XML")
        return m.CdsLista;
    return m.cdsEtiqueta;
}

void insere(ClientDataSet &ds, const QVariantMap &valores)
{
    ds.Append();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ds.FieldByName(it.key()).SetValue(it.value());
    ds.Post();
}


// The executable's folder of each test is a temporary one, so the working files land there.
class XmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
    }
    void TearDown() override { DefineDiretorioExe(QString()); }

    QString naPasta(const QString &nome) const { return QDir(exe.path()).filePath(nome); }

    QTemporaryDir exe;
};

// ---------------------------------------------------------------------------------------------
// Datasets and files
// ---------------------------------------------------------------------------------------------

TEST_F(XmlTest, EachDatasetIsSavedAndLoadedBackEqual)
{
    const QString memo = QStringLiteral("\"101\",\"057\",202600,\"JOÃO D'ÁVILA\"\r\nsegunda linha");
    const std::map<QString, std::vector<QVariantMap>> linhas = {
        {"LOG_ERROS.XML",
         {{{"SEQ", 4}, {"STATUS", "ERRO"}, {"TIPO", QStringLiteral("101 - GESTORES")}, {"ID", "CPF"},
           {"ERRO", QStringLiteral("CPF INVÁLIDO")}, {"SOLUCAO", QStringLiteral("Corrija o CPF no cadastro de gestores")},
           {"CORRIGIR", QStringLiteral("CAMPO VAZIO")}, {"LINHA", memo}},
          {{"SEQ", 0}, {"STATUS", "ADVERTENCIA"}, {"TIPO", QStringLiteral("109 - ORDENADORES DE DESPESAS")}, {"ID", ""}}}},
        {"DOC_OFICIO.XML",
         {{{"CODIGO", "302"}, {"ORDEM", 2}, {"TIPO", "BAL"}, {"ARQUIVO", "BD202603.BAL"},
           {"DESCRICAO", QStringLiteral("BALANCETES DE DESPESAS ORÇAMENTÁRIAS")}, {"LINHAS", 45}, {"VALOR", 1234567.8912},
           {"OBS", QStringLiteral("Valor Empenhado")}},
          {{"CODIGO", "101"}, {"ORDEM", 1}, {"TIPO", "BAS"}, {"ARQUIVO", "GE202603.BAS"}, {"LINHAS", 3}, {"VALOR", 0.0}}}},
        {"DOC_ENTIDADE.XML", {{{"CODIGO", "AA"}, {"NOME", QStringLiteral("Município de São João do Jaguaribe")}, {"LOTE", "1034"}}}},
        {"LISTA_ARQUIVOS.XML",
         {{{"STATUS", 1}, {"NOME", "GE202603.BAS"}, {"DESCRICAO", "101-GESTORES"}, {"LINHAS", 3}, {"DATA", "05/03/2026"},
           {"TAMANHO", "0,25 Kb"}, {"SALVOEM", QStringLiteral("/dados/exportação/PAAAA/GE202603.BAS")}}}},
        {"DOC_ETIQUETA.XML",
         {{{"LISTA", QStringLiteral(" | GEBAS101 | ORBAS103")}, {"MUNICIPIO", QStringLiteral("Município de São João do Jaguaribe")},
           {"ENTIDADE", QStringLiteral("Município de São João do Jaguaribe")},
           {"DISCO", QStringLiteral("Março/2026       Disco ORIGINAL 1/1")}, {"BACKUP", QStringLiteral("Março/2026       Disco BACKUP 1/1")},
           {"PREFEITO", QStringLiteral("Ass.: Maria das Graças")}}}},
    };

    TDM_GerarArquivos motor;
    for (const QString &arquivo : kArquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        ClientDataSet &ds = datasetDe(motor, arquivo);
        // A file of the last run is replaced by an empty one.
        QFile velho(naPasta(arquivo));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("lixo");
        velho.close();
        T::RecriaXML(motor, ds, arquivo);
        EXPECT_TRUE(ds.Active());
        EXPECT_EQ(ds.RecordCount(), 0);
        ClientDataSet vazio;
        vazio.LoadFromFile(naPasta(arquivo));
        EXPECT_EQ(vazio.RecordCount(), 0);

        for (const QVariantMap &linha : linhas.at(arquivo))
            insere(ds, linha);
        ds.SaveToFile(motor.CaminhoXML(arquivo));

        ClientDataSet lido;
        lido.LoadFromFile(naPasta(arquivo));
        ASSERT_EQ(lido.FieldNames(), ds.FieldNames());
        for (int f = 0; f < ds.FieldCount(); ++f) {
            EXPECT_EQ(lido.Fields(f).DataType(), ds.Fields(f).DataType()) << ds.Fields(f).FieldName().toStdString();
            EXPECT_EQ(lido.Fields(f).Size(), ds.Fields(f).Size()) << ds.Fields(f).FieldName().toStdString();
        }
        ASSERT_EQ(lido.RecordCount(), ds.RecordCount());
        lido.SetIndexFieldNames(QString());
        ds.SetIndexFieldNames(QString());
        for (int r = 0; r < ds.RecordCount(); ++r)
            for (int f = 0; f < ds.FieldCount(); ++f)
                EXPECT_EQ(lido.ValueAt(r, f).toString(), ds.ValueAt(r, f).toString())
                    << ds.Fields(f).FieldName().toStdString() << " linha " << r;
    }
}

TEST_F(XmlTest, TheFieldsOfEachFile)
{
    struct Caso {
        const char *arquivo;
        QStringList campos;
    };
    const Caso casos[] = {
        {"LOG_ERROS.XML", {"SEQ", "STATUS", "TIPO", "ID", "ERRO", "SOLUCAO", "CORRIGIR", "LINHA"}},
        {"DOC_OFICIO.XML", {"CODIGO", "ORDEM", "TIPO", "ARQUIVO", "DESCRICAO", "LINHAS", "VALOR", "OBS"}},
        {"DOC_ENTIDADE.XML", {"CODIGO", "NOME", "LOTE"}},
        {"LISTA_ARQUIVOS.XML", {"STATUS", "NOME", "DESCRICAO", "LINHAS", "DATA", "TAMANHO", "SALVOEM"}},
        {"DOC_ETIQUETA.XML", {"LISTA", "MUNICIPIO", "ENTIDADE", "DISCO", "BACKUP", "PREFEITO"}},
    };
    TDM_GerarArquivos motor;
    for (const Caso &c : casos) {
        ClientDataSet &ds = datasetDe(motor, QLatin1String(c.arquivo));
        T::RecriaXML(motor, ds, QLatin1String(c.arquivo));
        EXPECT_EQ(ds.FieldNames(), c.campos) << c.arquivo;
    }
    EXPECT_EQ(motor.CdsLOG.FieldByName(QStringLiteral("STATUS")).Size(), 11);
    EXPECT_EQ(motor.CdsLOG.FieldByName(QStringLiteral("ERRO")).Size(), 256);
    EXPECT_EQ(motor.CdsLOG.FieldByName(QStringLiteral("LINHA")).DataType(), DataSetFieldType::Memo);
    EXPECT_EQ(motor.cdsOficio.FieldByName(QStringLiteral("VALOR")).DataType(), DataSetFieldType::Currency);
    EXPECT_EQ(motor.CdsLista.FieldByName(QStringLiteral("SALVOEM")).Size(), 200);
    EXPECT_EQ(motor.cdsEtiqueta.FieldByName(QStringLiteral("LISTA")).DataType(), DataSetFieldType::Memo);
}

// The cover letter lists its files in layout-code order whatever the order of the run.
TEST_F(XmlTest, CoverLetterRowsKeepCodeThenOrderAcrossItsFile)
{
    TDM_GerarArquivos motor;
    T::RecriaXML(motor, motor.cdsOficio, QStringLiteral("DOC_OFICIO.XML"));
    for (const auto &[codigo, ordem] : std::vector<std::pair<QString, int>>{{"103", 1}, {"200", 1}, {"101", 1}, {"302", 3}, {"302", 2}, {"104", 1}}) {
        insere(motor.cdsOficio, {{"CODIGO", codigo}, {"ORDEM", ordem}});
        motor.cdsOficio.SaveToFile(motor.CaminhoXML(QStringLiteral("DOC_OFICIO.XML")));
    }
    auto ordem = [](ClientDataSet &ds) {
        QStringList s;
        for (ds.First(); !ds.Eof(); ds.Next())
            s << ds.FieldByName(QStringLiteral("CODIGO")).AsString() + u'/' + ds.FieldByName(QStringLiteral("ORDEM")).AsString();
        return s;
    };
    const QStringList esperado = {"101/1", "103/1", "104/1", "200/1", "302/2", "302/3"};
    EXPECT_EQ(ordem(motor.cdsOficio), esperado);

    // Printing reads the file back; a new engine (the screen reopened) reads it too.
    TDM_GerarArquivos outro;
    outro.cdsOficio.Close();
    outro.cdsOficio.LoadFromFile(outro.CaminhoXML(QStringLiteral("DOC_OFICIO.XML")));
    outro.cdsOficio.SetIndexFieldNames(QStringLiteral("CODIGO;ORDEM"));
    EXPECT_EQ(ordem(outro.cdsOficio), esperado);
}

TEST_F(XmlTest, ApagaXmlDeletesFourFilesAndKeepsTheFileList)
{
    TDM_GerarArquivos motor;
    motor._ApagaXML();  // none there: nothing happens
    for (const QString &arquivo : kArquivos) {
        QFile f(naPasta(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    motor._ApagaXML();
    for (const QString &arquivo : kArquivos)
        EXPECT_EQ(QFile::exists(naPasta(arquivo)), arquivo == u"LISTA_ARQUIVOS.XML") << arquivo.toStdString();
}

// Closing the screen writes the last run's entities, label, cover letter and file list once
// more: to their own folder, whatever the current folder of the program is.
TEST_F(XmlTest, DatasetsClosingWithUnsavedRowsWriteBesideTheExecutable)
{
    QTemporaryDir atual;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(atual.path()));
    {
        TDM_GerarArquivos motor;
        for (const QString &arquivo : {QStringLiteral("DOC_ENTIDADE.XML"), QStringLiteral("LISTA_ARQUIVOS.XML")})
            T::RecriaXML(motor, datasetDe(motor, arquivo), arquivo);
        insere(motor.cdsEnt, {{"CODIGO", "01"}, {"NOME", QStringLiteral("Prefeitura Municipal")}, {"LOTE", "77"}});
        insere(motor.CdsLista, {{"STATUS", 2}, {"NOME", "GE202603.BAS"}});
        motor._ApagaXML();  // the screen shown again deletes the entities' file
    }
    QDir::setCurrent(antes);
    EXPECT_TRUE(QDir(atual.path()).entryList(QDir::Files).isEmpty());
    ClientDataSet ent, lista;
    ent.LoadFromFile(naPasta(QStringLiteral("DOC_ENTIDADE.XML")));
    lista.LoadFromFile(naPasta(QStringLiteral("LISTA_ARQUIVOS.XML")));
    EXPECT_EQ(ent.RecordCount(), 1);
    EXPECT_EQ(lista.RecordCount(), 1);
    // The log carries no file: it is written only by a run that found errors.
    EXPECT_FALSE(QFile::exists(naPasta(QStringLiteral("LOG_ERROS.XML"))));
}

TEST_F(XmlTest, AnExecutableFolderThatCannotBeWrittenGivesTheUsersDataFolder)
{
    QStandardPaths::setTestModeEnabled(true);
    QFile arquivo(naPasta(QStringLiteral("programa")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // A folder under a plain file can be neither created nor written, even by root.
    DefineDiretorioExe(naPasta(QStringLiteral("programa/bin/")));
    TDM_GerarArquivos motor;
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    EXPECT_EQ(QDir::cleanPath(motor.PastaXML()), QDir::cleanPath(usuario));
    EXPECT_EQ(QDir::cleanPath(motor.CaminhoXML(QStringLiteral("DOC_OFICIO.XML"))), QDir(usuario).filePath(QStringLiteral("DOC_OFICIO.XML")));
    EXPECT_EQ(motor.cdsEnt.FileName(), motor.CaminhoXML(QStringLiteral("DOC_ENTIDADE.XML")));

    DefineDiretorioExe(exe.path());
    TDM_GerarArquivos normal;
    EXPECT_EQ(QDir::cleanPath(normal.PastaXML()), QDir::cleanPath(exe.path()));
    QStandardPaths::setTestModeEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Log filter
// ---------------------------------------------------------------------------------------------

TEST(FiltroLog, KindAndFileParts)
{
    struct Caso {
        int tipo;
        const char16_t *arquivo;
        const char16_t *filtro;
    };
    const Caso casos[] = {
        {0, u"TODOS", u"(STATUS = 'ERRO') "},
        {1, u"TODOS", u"(STATUS = 'ADVERTENCIA') "},
        {2, u"TODOS", u""},
        {3, u"TODOS", u""},   // the empty fourth item
        {-1, u"TODOS", u""},  // nothing chosen
        {2, u"101 - GESTORES", u" (TIPO = '101 - GESTORES') "},
        {0, u"101 - GESTORES", u"(STATUS = 'ERRO')  and (TIPO = '101 - GESTORES') "},
        {1, u"612 - LIQUIDAÇÕES", u"(STATUS = 'ADVERTENCIA')  and (TIPO = '612 - LIQUIDAÇÕES') "},
        {2, u"999 - D'ÁGUA", u" (TIPO = '999 - D''ÁGUA') "},
        {0, u"todos", u"(STATUS = 'ERRO')  and (TIPO = 'todos') "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TDM_GerarArquivos::FiltroLog(c.tipo, QString::fromUtf16(c.arquivo)), QString::fromUtf16(c.filtro))
            << c.tipo << " " << QString::fromUtf16(c.arquivo).toStdString();
}

TEST_F(XmlTest, TheFilterCombosFilterTheLog)
{
    TDM_GerarArquivos motor;
    T::RecriaXML(motor, motor.CdsLOG, QStringLiteral("LOG_ERROS.XML"));
    const QString agua = QStringLiteral("999 - D'ÁGUA");
    for (const auto &[status, tipo] : std::vector<std::pair<QString, QString>>{
             {"ERRO", "101 - GESTORES"}, {"ERRO", agua}, {"ERRO", agua}, {"ADVERTENCIA", agua}, {"ERRO", "109 - ORDENADORES"}})
        insere(motor.CdsLOG, {{"STATUS", status}, {"TIPO", tipo}});

    // Without a screen the whole log shows.
    motor._ComboFiltroErroChange();
    EXPECT_EQ(motor.CdsLOG.RecordCount(), 5);

    TelaTeste tela;
    tela.liga(motor);
    tela.ComboXML->addItem(agua);
    struct Caso {
        int tipo;
        int arquivo;  // index in the file combo: 0 TODOS, 1 the apostrophe
        int linhas;
    };
    const Caso casos[] = {{2, 0, 5}, {0, 0, 4}, {1, 0, 1}, {2, 1, 3}, {0, 1, 2}, {1, 1, 1}, {3, 0, 5}};
    for (const Caso &c : casos) {
        tela.ComboFiltroErro->setCurrentIndex(c.tipo);
        tela.ComboXML->setCurrentIndex(c.arquivo);
        motor._ComboXmlChange();
        EXPECT_EQ(motor.CdsLOG.RecordCount(), c.linhas) << c.tipo << "/" << c.arquivo;
        motor._ComboFiltroErroChange();
        EXPECT_EQ(motor.CdsLOG.RecordCount(), c.linhas) << c.tipo << "/" << c.arquivo;
    }
}

// ---------------------------------------------------------------------------------------------
// Report models
// ---------------------------------------------------------------------------------------------

DadosCliente cliente()
{
    return {QStringLiteral("Município de São João do Jaguaribe"), QStringLiteral("Praça Padre Cícero Romão Batista, 120 - Centro"),
            QStringLiteral("07.123.456/0001-99"), QStringLiteral("São João do Jaguaribe"), QStringLiteral("Maria das Graças Sampaio")};
}

struct Log {
    const char *tipo;
    const char *id;
    int seq;
    const char16_t *erro;
    const char16_t *solucao;
};

void preencheLog(TDM_GerarArquivos &m, const std::vector<Log> &linhas)
{
    T::RecriaXML(m, m.CdsLOG, QStringLiteral("LOG_ERROS.XML"));
    for (const Log &l : linhas)
        insere(m.CdsLOG, {{"SEQ", l.seq}, {"STATUS", "ERRO"}, {"TIPO", QString::fromUtf8(l.tipo)}, {"ID", QString::fromUtf8(l.id)},
                          {"ERRO", QString::fromUtf16(l.erro)}, {"SOLUCAO", QString::fromUtf16(l.solucao)},
                          {"CORRIGIR", QStringLiteral("CAMPO VAZIO")}});
}

TEST(Relatorios, ClientLinesAndDates)
{
    DadosCliente c = cliente();
    EXPECT_EQ(LinhaEndereco(c),
              QStringLiteral("Endereço: Praça Padre Cícero Romão Batista, 120 - Centro - CNPJ: 07.123.456/0001-99"));
    c.ENDERE = QStringLiteral("   ");
    EXPECT_EQ(LinhaEndereco(c), QStringLiteral("Endereço: Não Informado - CNPJ: 07.123.456/0001-99"));

    struct Caso {
        QDate data;
        const char16_t *texto;
    };
    for (const Caso &c : {Caso{QDate(2026, 3, 5), u", 5 de março de 2026"}, Caso{QDate(2026, 12, 31), u", 31 de dezembro de 2026"},
                          Caso{QDate(2027, 1, 1), u", 1 de janeiro de 2027"}})
        EXPECT_EQ(DataPorExtenso(c.data), QString::fromUtf16(c.texto));

    struct Valor {
        double valor;
        const char *texto;
    };
    for (const Valor &v : {Valor{0, "0,00"}, Valor{1234567.8912, "1.234.567,89"}, Valor{-0.5, "-0,50"}, Valor{999.995, "1.000,00"}})
        EXPECT_EQ(ValorOficio(v.valor), QLatin1String(v.texto));
}

TEST(Relatorios, CoverLetterBandRules)
{
    struct Caso {
        int ordem;
        double valor;
        bool detalhe;
        bool valorNoArquivo;
    };
    const Caso casos[] = {
        {1, 0, false, false},     // plain file without a total: no value
        {1, 10.5, false, true},
        {1, -3, false, false},
        {2, 0, false, true},      // the first named total prints even when 0
        {3, 0, true, false},
        {4, 7, true, true},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ppDetailBandOficioBeforePrint(c.ordem), c.detalhe) << c.ordem;
        EXPECT_EQ(ppGroupHeaderOficioBeforePrint(c.valor, c.ordem), c.valorNoArquivo) << c.ordem << " " << c.valor;
    }
}

TEST_F(XmlTest, ErrorReportGroupsByFileAndIdAndNumbersItsPages)
{
    TDM_GerarArquivos motor;
    preencheLog(motor, {{"101 - GESTORES", "CPF", 4, u"CPF INVÁLIDO", u"Corrija o CPF"},
                        {"101 - GESTORES", "CPF", 4, u"CPF INVÁLIDO", u"Corrija o CPF"},
                        {"101 - GESTORES", "NOME", 5, u"CAMPO VAZIO", u"Informe o nome"},
                        {"109 - ORDENADORES DE DESPESAS", "CPF", 4, u"CPF INVÁLIDO", u"Corrija o CPF"}});
    const relatorio::Documento doc = MontaRelatorioErros(motor.CdsLOG, cliente(), QStringLiteral("2026"));
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(doc.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc.Conta(QStringLiteral("grupoID")), 0);  // bands are named, items are counted:
    EXPECT_EQ(doc.Conta(QStringLiteral("lblTipo")), 3);  // three ID groups
    EXPECT_EQ(doc.Conta(QStringLiteral("dbSOLUCAO")), 4);
    const QStringList textos = doc.Textos(1);
    const QStringList inicio = textos.mid(0, 4);
    EXPECT_EQ(inicio, QStringList({"Município de São João do Jaguaribe",
                                   "Endereço: Praça Padre Cícero Romão Batista, 120 - Centro - CNPJ: 07.123.456/0001-99",
                                   "Exercício: 2026", "RELATORIO DE ERROS - EXPORTAÇÃO SIM"}));
    EXPECT_EQ(textos.mid(4, 4), QStringList({"Tipo:", "101 - GESTORES", "ID:", "CPF"}));
    EXPECT_EQ(textos.mid(8, 4), QStringList({"Campo:", "4", "Valor do Campo:", "CAMPO VAZIO"}));
    EXPECT_EQ(textos.last(), QStringLiteral("Página 1 de 1"));
    const auto titulo = doc.Procura(1, QStringLiteral("lblCliente"));
    ASSERT_TRUE(titulo);
    EXPECT_TRUE(titulo->fonte.negrito);
    EXPECT_EQ(titulo->fonte.pontos, 12);
    EXPECT_DOUBLE_EQ(titulo->ret.left(), 2);  // left margin
    EXPECT_DOUBLE_EQ(titulo->ret.top(), 4);   // top margin
}

TEST_F(XmlTest, ErrorReportSolutionsGrowAndPagesBreakUnderTheirHeader)
{
    TDM_GerarArquivos motor;
    std::vector<Log> linhas;
    std::u16string palavras;
    for (int i = 0; i < 40; ++i)
        palavras += u"verifique o cadastro de gestores e corrija ";
    for (int i = 0; i < 60; ++i)
        linhas.push_back({i < 30 ? "101 - GESTORES" : "612 - LIQUIDAÇÕES", i % 7 ? "CPF" : "NOME", i, u"CPF INVÁLIDO",
                          i == 0 ? palavras.c_str() : u"Corrija"});
    preencheLog(motor, linhas);
    const relatorio::Documento doc = MontaRelatorioErros(motor.CdsLOG, cliente(), QStringLiteral("2026"));
    ASSERT_GT(doc.paginas.size(), 1u);
    const int paginas = int(doc.paginas.size());
    for (int p = 1; p <= paginas; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(doc.Textos(p).first(), QStringLiteral("Município de São João do Jaguaribe"));
        EXPECT_EQ(doc.Textos(p).last(), QStringLiteral("Página %1 de %2").arg(p).arg(paginas));
        // Nothing runs into the footer.
        const auto rodape = doc.Procura(p, QStringLiteral("lblPagina"));
        ASSERT_TRUE(rodape);
        for (const relatorio::Item &item : doc.Itens(p))
            if (item.nome == u"dbSOLUCAO")
                EXPECT_LE(item.ret.bottom(), rodape->ret.top());
    }
    EXPECT_EQ(doc.Conta(QStringLiteral("dbSOLUCAO")), 60);
    // A solution as long as its field wraps over the lines it needs.
    const auto solucao = doc.Procura(1, QStringLiteral("dbSOLUCAO"));
    ASSERT_TRUE(solucao);
    EXPECT_TRUE(solucao->quebra);
    EXPECT_EQ(solucao->texto.size(), 256);
    EXPECT_GT(solucao->ret.height(), 1.5 * relatorio::AlturaLinha(solucao->fonte));
    EXPECT_NEAR(solucao->ret.height(), relatorio::AlturaTexto(solucao->fonte, solucao->ret.width(), solucao->texto), 0.01);
}

// Every layout's code and description reach the log in its 60 characters, the longest cut
// there as the working file keeps them; the error report shows in its "Tipo:" box what the log
// keeps (wrapped where it passes the box, never cut at its edge); and the screen gets each one
// back whole.
TEST_F(XmlTest, EveryFileNameReachesTheLogInItsSixtyCharactersAndTheScreenWhole)
{
    TDM_GerarArquivos motor;
    T::RecriaXML(motor, motor.CdsLOG, QStringLiteral("LOG_ERROS.XML"));
    for (const LayoutSIM &layout : LayoutsSIM())
        T::AdicionaErro(motor, layout, layout.Codigo());
    ASSERT_EQ(motor.CdsLOG.RecordCount(), int(LayoutsSIM().size()));
    const relatorio::Documento doc = MontaRelatorioErros(motor.CdsLOG, cliente(), QStringLiteral("2026"));
    std::set<QString> noRelatorio;
    for (int p = 1; p <= int(doc.paginas.size()); ++p) {
        for (const relatorio::Item &item : doc.Itens(p)) {
            if (item.nome != u"dbTIPO")
                continue;
            noRelatorio.insert(item.texto);
            const bool cabe = relatorio::LarguraTexto(item.fonte, item.texto) <= item.ret.width();
            EXPECT_TRUE(cabe || (item.quebra && item.ret.height() >= relatorio::AlturaTexto(item.fonte, item.ret.width(), item.texto) - 0.01))
                << item.texto.toStdString();
        }
    }
    EXPECT_EQ(motor.CdsLOG.FieldByName(QStringLiteral("TIPO")).Size(), 60);
    int cortados = 0;
    for (const LayoutSIM &layout : LayoutsSIM()) {
        const QString inteiro = layout.Codigo() + QStringLiteral(" - ") + layout.Descricao();
        ASSERT_TRUE(motor.CdsLOG.Locate(QStringLiteral("ID"), layout.Codigo()));
        const QString tipo = motor.CdsLOG.FieldByName(QStringLiteral("TIPO")).AsString();
        EXPECT_EQ(tipo.toStdString(), inteiro.left(60).toStdString());
        EXPECT_TRUE(noRelatorio.count(tipo)) << tipo.toStdString();
        EXPECT_EQ(TDM_GerarArquivos::TipoInteiro(tipo).toStdString(), inteiro.toStdString());
        cortados += tipo != inteiro;
    }
    EXPECT_GT(cortados, 0);
    // A text that is not a layout's code and description, or the start of them, stays as it is.
    for (const QString &outro : {QStringLiteral("TODOS"), QStringLiteral("101 - OUTRA COISA"), QStringLiteral("000 - GESTORES"),
                                 QStringLiteral("101"), QString()})
        EXPECT_EQ(TDM_GerarArquivos::TipoInteiro(outro).toStdString(), outro.toStdString());
}

TEST_F(XmlTest, AnEmptyLogPrintsABlankReport)
{
    TDM_GerarArquivos motor;
    const relatorio::Documento doc = MontaRelatorioErros(motor.CdsLOG, cliente(), QStringLiteral("2026"));  // never opened
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(doc.Conta(QStringLiteral("dbSOLUCAO")), 0);
    EXPECT_TRUE(doc.Textos(1).contains(QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM")));
}

struct Oficio {
    QString codigo;
    int ordem;
    QString arquivo;
    const char16_t *descricao;
    int linhas;
    double valor;
    const char16_t *obs;
};

void preencheOficio(TDM_GerarArquivos &m, const std::vector<Oficio> &linhas)
{
    T::RecriaXML(m, m.cdsOficio, QStringLiteral("DOC_OFICIO.XML"));
    for (const Oficio &o : linhas)
        insere(m.cdsOficio, {{"CODIGO", o.codigo}, {"ORDEM", o.ordem}, {"TIPO", o.arquivo.right(3)},
                             {"ARQUIVO", o.arquivo}, {"DESCRICAO", QString::fromUtf16(o.descricao)},
                             {"LINHAS", o.linhas}, {"VALOR", o.valor}, {"OBS", QString::fromUtf16(o.obs)}});
    m.cdsOficio.SaveToFile(m.CaminhoXML(QStringLiteral("DOC_OFICIO.XML")));
    T::RecriaXML(m, m.cdsEnt, QStringLiteral("DOC_ENTIDADE.XML"));
    insere(m.cdsEnt, {{"CODIGO", "02"}, {"NOME", QStringLiteral("Câmara Municipal de São João do Jaguaribe")}, {"LOTE", "1034567"}});
    insere(m.cdsEnt, {{"CODIGO", "AA"}, {"NOME", QStringLiteral("Município de São João do Jaguaribe")}, {"LOTE", "1034567"}});
}

// A run in its own order: the budget before the managers, a balance with named totals.
const std::vector<Oficio> kRun = {
    {"103", 1, "OR202603.BAS", u"ÓRGÃOS", 4, 0, u""},
    {"200", 1, "DO202603.ORC", u"DADOS DO ORÇAMENTO", 1, 0, u""},
    {"101", 1, "GE202603.BAS", u"GESTORES", 3, 0, u""},
    {"302", 2, "BD202603.BAL", u"BALANCETES DE DESPESAS ORÇAMENTÁRIAS", 45, 0, u"Valor Empenhado"},
    {"302", 3, "BD202603.BAL", u"BALANCETES DE DESPESAS ORÇAMENTÁRIAS", 45, 98765.4, u"Valor Liquidado"},
    {"302", 4, "BD202603.BAL", u"BALANCETES DE DESPESAS ORÇAMENTÁRIAS", 45, 1234.5, u"Valor Pago"},
    {"401", 1, "TR202603.DCR", u"TALÕES DE RECEITAS ORÇAMENTÁRIAS", 120, 1234567.891, u""},
};

TEST_F(XmlTest, CoverLetterListsFilesInCodeOrderWithTheirTotals)
{
    TDM_GerarArquivos motor;
    preencheOficio(motor, kRun);
    TextosOficio textos{QStringLiteral("Maria das Graças Sampaio"), {QStringLiteral("Excelentíssimo Senhor"), QStringLiteral("Conselheiro Presidente")}};
    const relatorio::Documento doc = MontaRelOficio(motor.cdsOficio, motor.cdsEnt, cliente(), QDate(2026, 4, 2), textos);
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(doc.layout.orientation(), QPageLayout::Portrait);

    std::vector<relatorio::Item> itens = doc.Itens(1);
    QStringList arquivos, grupos, valores, linhas;
    for (const auto &i : itens) {
        if (i.nome == u"dbARQUIVO")
            arquivos << i.texto;
        else if (i.nome == u"dbTIPO")
            grupos << i.texto;
        else if (i.nome == u"dbVALOR")
            valores << i.texto;
        else if (i.nome == u"dbLINHAS")
            linhas << i.texto;
    }
    EXPECT_EQ(arquivos, QStringList({"GE202603.BAS", "OR202603.BAS", "DO202603.ORC", "BD202603.BAL", "TR202603.DCR"}));
    EXPECT_EQ(grupos, QStringList({"BAS", "ORC", "BAL", "DCR"}));
    EXPECT_EQ(linhas, QStringList({"000003", "000004", "000001", "000045", "000120"}));
    // The balance's first total prints on its file line even at 0; each further total on a
    // line of its own; plain files without a total print no value.
    EXPECT_EQ(valores, QStringList({"0,00", "98.765,40", "1.234,50", "1.234.567,89"}));

    const QStringList t = doc.Textos(1);
    EXPECT_EQ(t.mid(0, 3), QStringList({"1ª. VIA", "Ofício nº. ______/ _____", "Página 1 de 1"}));  // a single page keeps its header
    EXPECT_TRUE(t.contains(QStringLiteral("São João do Jaguaribe, 2 de abril de 2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("SENHOR PRESIDENTE,")));
    EXPECT_TRUE(t.contains(QStringLiteral("Somatório")));
    EXPECT_TRUE(t.contains(QStringLiteral("Câmara Municipal de São João do Jaguaribe")));
    EXPECT_TRUE(t.contains(QStringLiteral("1034567")));
    EXPECT_TRUE(t.contains(QStringLiteral("Maria das Graças Sampaio")));
    EXPECT_TRUE(t.contains(QStringLiteral("Conselheiro Presidente")));
    const auto paragrafo = doc.Procura(1, QStringLiteral("mmTexto"));
    ASSERT_TRUE(paragrafo);
    EXPECT_TRUE(paragrafo->texto.startsWith(u'\t'));
    EXPECT_TRUE(paragrafo->texto.contains(QStringLiteral("documentação do município de São João do Jaguaribe através")));
    EXPECT_EQ(paragrafo->fonte.familia, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(paragrafo->fonte.pontos, 8);
    EXPECT_TRUE(paragrafo->alinhamento & Qt::AlignJustify);
    const auto obs = doc.Procura(1, QStringLiteral("dbOBS"));
    ASSERT_TRUE(obs);
    EXPECT_EQ(obs->texto, QStringLiteral("Valor Empenhado"));
    EXPECT_EQ(obs->fonte.pontos, 7);
}

TEST_F(XmlTest, ALongCoverLetterLeavesItsHeaderOffTheLastPageAndKeepsGroupsTogether)
{
    TDM_GerarArquivos motor;
    std::vector<Oficio> muitas;
    for (const LayoutSIM &l : LayoutsSIM())
        muitas.push_back({l.Codigo(), 1, l.NomeArquivo(QStringLiteral("202603")), l.descricao, 10, 100.0, u""});
    preencheOficio(motor, muitas);
    const relatorio::Documento doc = MontaRelOficio(motor.cdsOficio, motor.cdsEnt, cliente(), QDate(2026, 4, 2), {});
    const int paginas = int(doc.paginas.size());
    ASSERT_GT(paginas, 1);
    for (int p = 1; p <= paginas; ++p) {
        SCOPED_TRACE(p);
        const QStringList t = doc.Textos(p);
        const bool temCabecalho = t.contains(QStringLiteral("SENHOR PRESIDENTE,"));
        EXPECT_EQ(temCabecalho, p < paginas);
        EXPECT_EQ(t.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)), p < paginas);
    }
    EXPECT_TRUE(doc.Textos(paginas).contains(QStringLiteral("Cordialmente,")));
    // The last page starts at the top margin, where the header would have been.
    double topo = 1e9;
    for (const auto &i : doc.Itens(paginas))
        topo = std::min(topo, i.ret.top());
    EXPECT_LT(topo, 6.35 + 10);
    // Every group of an extension is on one page (each fits on a page).
    for (const char *ext : {"BAS", "ORC", "BAL", "DCR", "LCO", "OSC", "DCD", "CRD", "OUT", "OSE", "CPF", "RPP", "PAT", "CTR"}) {
        int emPaginas = 0;
        for (int p = 1; p <= paginas; ++p) {
            bool aqui = false;
            for (const auto &i : doc.Itens(p))
                aqui = aqui || (i.nome == u"dbARQUIVO" && i.texto.endsWith(QLatin1String(ext)));
            emPaginas += aqui;
        }
        EXPECT_EQ(emPaginas, 1) << ext;
    }
    EXPECT_EQ(doc.Conta(QStringLiteral("dbARQUIVO")), 90);
}

TEST(Relatorios, DiskLabelPlacesTwoSquareLabels)
{
    ClientDataSet etiqueta;
    T::DefineCampos(QStringLiteral("DOC_ETIQUETA.XML"), etiqueta.FieldDefs());
    etiqueta.CreateDataSet();
    EXPECT_TRUE(MontaRelEtiqueta(etiqueta).Textos(1).isEmpty());  // no row: a blank page
    EXPECT_EQ(MontaRelEtiqueta(etiqueta).paginas.size(), 1u);

    insere(etiqueta, {{"LISTA", QStringLiteral("| GEBAS101 | ORBAS103")}, {"MUNICIPIO", QStringLiteral("Município de São João do Jaguaribe")},
                      {"ENTIDADE", QStringLiteral("Município de São João do Jaguaribe")},
                      {"DISCO", QStringLiteral("Março/2026       Disco ORIGINAL 1/1")},
                      {"BACKUP", QStringLiteral("Março/2026       Disco BACKUP 1/1")}, {"PREFEITO", QStringLiteral("Ass.: Maria das Graças")}});
    const relatorio::Documento doc = MontaRelEtiqueta(etiqueta);
    ASSERT_EQ(doc.paginas.size(), 1u);
    const QStringList t = doc.Textos(1);
    EXPECT_EQ(t.mid(0, 4), QStringList({"ETIQUETAS A SEREM COLADAS NOS DISCOS", " - responsável deve assinar nos locais indicados ",
                                        " - recortar as etiquetas abaixo, nas bordas das linhas", " - colar nos discos gerados, se for o caso"}));
    std::vector<QRectF> quadrados;
    for (const auto &i : doc.Itens(1))
        if (i.tipo == relatorio::TipoItem::Moldura && std::abs(i.ret.width() - 61.1) < 0.01)
            quadrados.push_back(i.ret);
    ASSERT_EQ(quadrados.size(), 2u);
    // 29.4 mm from the band's left edge (10 mm margin), 42.9 and 120.4 mm from its top (20 mm).
    EXPECT_NEAR(quadrados[0].left(), 39.4, 0.01);
    EXPECT_NEAR(quadrados[0].top(), 62.9, 0.01);
    EXPECT_NEAR(quadrados[1].top(), 140.4, 0.01);
    EXPECT_NEAR(quadrados[0].height(), 61.1, 0.01);
    const auto disco = doc.Procura(1, QStringLiteral("dbDISCO"));
    const auto backup = doc.Procura(1, QStringLiteral("dbBACKUP"));
    ASSERT_TRUE(disco && backup);
    EXPECT_TRUE(quadrados[0].contains(disco->ret));
    EXPECT_TRUE(quadrados[1].contains(backup->ret));
    EXPECT_EQ(disco->fonte.pontos, 7);
    EXPECT_EQ(doc.Conta(QStringLiteral("dbLISTA")), 4);  // each file on both labels
    EXPECT_EQ(doc.Conta(QStringLiteral("dbPREFEITO")), 2);
    // Each label's items stay inside its square.
    for (const auto &i : doc.Itens(1))
        if (i.nome.startsWith(u"db"))
            EXPECT_TRUE(quadrados[0].contains(i.ret) || quadrados[1].contains(i.ret)) << i.nome.toStdString();
}

// A month with every file ticked: each of the 86 codes is on both labels, whole, inside the
// list's box, none over another. The PDF stays in the build folder (artefatos) to be looked at.
TEST(Relatorios, TheDiskLabelListsEveryFileOfTheRunInsideItsBox)
{
    QStringList codigos;
    QString lista;
    for (const LayoutSIM *l : LayoutsComCaixa()) {
        const QString c = l->Legenda().mid(0, 2) + l->Legenda().mid(4, 3) + l->Legenda().mid(8, 3);
        codigos << c;
        lista += QStringLiteral(" | ") + c;
    }
    ASSERT_EQ(codigos.size(), 86);
    ClientDataSet etiqueta;
    T::DefineCampos(QStringLiteral("DOC_ETIQUETA.XML"), etiqueta.FieldDefs());
    etiqueta.CreateDataSet();
    insere(etiqueta, {{"LISTA", lista.trimmed()}, {"MUNICIPIO", QStringLiteral("Município de São João do Jaguaribe")},
                      {"DISCO", QStringLiteral("Março/2026       Disco ORIGINAL 1/1")},
                      {"BACKUP", QStringLiteral("Março/2026       Disco BACKUP 1/1")}, {"PREFEITO", QStringLiteral("Ass.: Maria das Graças")}});
    const relatorio::Documento doc = MontaRelEtiqueta(etiqueta);
    ASSERT_EQ(doc.paginas.size(), 1u);
    // The list's boxes: the framed rectangles 34.9 mm high.
    std::vector<QRectF> caixas;
    std::vector<relatorio::Item> itens;
    for (const auto &i : doc.Itens(1)) {
        if (i.tipo == relatorio::TipoItem::Moldura && std::abs(i.ret.height() - 34.9) < 0.01)
            caixas.push_back(i.ret);
        if (i.nome == u"dbLISTA")
            itens.push_back(i);
    }
    ASSERT_EQ(caixas.size(), 2u);
    for (const QRectF &caixa : caixas) {
        QStringList vistos;
        std::vector<QRectF> ocupados;
        for (const auto &i : itens) {
            if (!caixa.contains(i.ret.center()))
                continue;
            vistos << i.texto;
            EXPECT_TRUE(caixa.contains(i.ret)) << i.texto.toStdString();
            EXPECT_LE(relatorio::LarguraTexto(i.fonte, i.texto), i.ret.width() + 0.01) << i.texto.toStdString();
            EXPECT_GE(i.fonte.pontos, 4) << "too small to be read";
            for (const QRectF &outro : ocupados)
                EXPECT_FALSE(outro.intersects(i.ret.adjusted(0.01, 0.01, -0.01, -0.01))) << i.texto.toStdString();
            ocupados.push_back(i.ret);
        }
        EXPECT_EQ(vistos, codigos);
    }

    const QDir artefatos(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("artefatos")));
    ASSERT_TRUE(QDir().mkpath(artefatos.path()));
    relatorio::GravaPdf(doc, artefatos.filePath(QStringLiteral("Etiqueta.pdf")));
    EXPECT_GT(QFileInfo(artefatos.filePath(QStringLiteral("Etiqueta.pdf"))).size(), 0);
}

// The preview the print commands open on a screen: maximised, at 100 %, with a PDF export
// beside the platform's print button. The test closes it once it has looked.
TEST(Relatorios, PreviewOpensMaximisedAtFullSizeOnTheTopOfPageOneWithPdfExport)
{
    ClientDataSet etiqueta;
    T::DefineCampos(QStringLiteral("DOC_ETIQUETA.XML"), etiqueta.FieldDefs());
    etiqueta.CreateDataSet();
    insere(etiqueta, {{"DISCO", QStringLiteral("Março/2026       Disco ORIGINAL 1/1")}});
    bool visto = false, maximizada = false, temPdf = false, ajustada = true;
    double zoom = 0;
    int pagina = 0, rolagem = -1, topo = 0;
    QString caixaZoom;
    QTimer::singleShot(0, [&] {
        // Looked at one turn later, after the preview set its own zoom.
        QTimer::singleShot(0, [&] {
            auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            visto = true;
            maximizada = dialogo->windowState() & Qt::WindowMaximized;
            ajustada = false;
            for (QAction *a : dialogo->findChild<QToolBar *>()->actions()) {
                temPdf = temPdf || a->text() == u"Salvar PDF";
                if ((a->objectName() == u"fitWidthAction" || a->objectName() == u"fitPageAction") && a->isChecked())
                    ajustada = true;
            }
            if (auto *previa = dialogo->findChild<QPrintPreviewWidget *>()) {
                zoom = previa->zoomFactor();
                pagina = previa->currentPage();
            }
            if (auto *caixa = dialogo->findChild<QComboBox *>())
                caixaZoom = caixa->currentText();
            if (auto *vista = dialogo->findChild<QGraphicsView *>()) {
                rolagem = vista->verticalScrollBar()->value();
                topo = vista->verticalScrollBar()->minimum();
            }
            dialogo->reject();
        });
    });
    relatorio::Visualiza(MontaRelEtiqueta(etiqueta));
    ASSERT_TRUE(visto);
    EXPECT_TRUE(maximizada);
    EXPECT_TRUE(temPdf);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_EQ(caixaZoom, QStringLiteral("100%"));  // the zoom box says what is shown
    EXPECT_FALSE(ajustada);                        // and no fit button stays pressed
    EXPECT_EQ(pagina, 1);
    EXPECT_EQ(rolagem, topo);  // the top of the first page, not its middle
}

TEST(Relatorios, APdfIsOfferedInTheDocumentsFolderUnderTheReportsName)
{
    ClientDataSet etiqueta;
    T::DefineCampos(QStringLiteral("DOC_ETIQUETA.XML"), etiqueta.FieldDefs());
    etiqueta.CreateDataSet();
    const QString pdf = relatorio::PdfPadrao(MontaRelEtiqueta(etiqueta));
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("Etiqueta.pdf"));
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QDir(PastaDocumentos()).absolutePath());
    EXPECT_TRUE(QFileInfo(PastaDocumentos()).isDir());
}

// ---------------------------------------------------------------------------------------------
// PDFs, through the engine, with the client row of a real database
// ---------------------------------------------------------------------------------------------

class ImpressaoTest : public XmlTest {
protected:
    // One demo database for the suite: the tests only read its client row.
    static void SetUpTestSuite()
    {
        base = new TestDatabase(2026);
        demo::GeraBaseDemo(base->conexao(), 2026, 1);
        base->conexao().close();
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }

    void SetUp() override
    {
        XmlTest::SetUp();
        ASSERT_TRUE(base);
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base->pasta());
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        modulo->CdsCliente.Open();  // sets the exercise year
        modulo->CdsCliente.Close();
    }
    void TearDown() override
    {
        dm = nullptr;
        if (modulo)
            modulo->Conexao.close();
        modulo.reset();
        XmlTest::TearDown();
    }

    static TestDatabase *base;
    std::unique_ptr<Tdm> modulo;
    QTemporaryDir saida;
};

TestDatabase *ImpressaoTest::base = nullptr;

TEST_F(ImpressaoTest, EachReportWritesAPdfWithItsTitleFiguresAndPageNumbers)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "pdftotext (poppler-utils) is needed";
    TDM_GerarArquivos motor;
    const QString municipio = demo::NomeMunicipio();

    // Error report, the log filtered to one file.
    preencheLog(motor, {{"101 - GESTORES", "CPF", 4, u"CPF INVÁLIDO", u"Corrija o CPF do gestor"},
                        {"109 - ORDENADORES DE DESPESAS", "NOME", 7, u"CAMPO VAZIO", u"Informe o ordenador"}});
    TelaTeste tela;
    tela.liga(motor);
    tela.ComboXML->addItem(QStringLiteral("101 - GESTORES"));
    tela.ComboXML->setCurrentIndex(1);
    motor._ComboXmlChange();
    const QString erros = saida.filePath(QStringLiteral("erros.pdf"));
    motor._ImprimirErros(erros);
    const QString textoErros = TextoDoPdf(erros);
    EXPECT_TRUE(textoErros.contains(QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM"))) << textoErros.toStdString();
    EXPECT_TRUE(textoErros.contains(QStringLiteral("Município de ") + municipio));
    EXPECT_TRUE(textoErros.contains(QStringLiteral("Exercício: 2026")));
    EXPECT_TRUE(textoErros.contains(QStringLiteral("Corrija o CPF do gestor")));
    EXPECT_FALSE(textoErros.contains(QStringLiteral("Informe o ordenador")));  // filtered out
    EXPECT_TRUE(textoErros.contains(QStringLiteral("Página 1 de 1")));

    // Cover letter, from the file of the run.
    preencheOficio(motor, kRun);
    motor.cdsOficio.Close();  // as the screen left it; printing reads the file
    const QString oficio = saida.filePath(QStringLiteral("oficio.pdf"));
    motor._ImprimirOficio(oficio);
    const QString textoOficio = TextoDoPdf(oficio);
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("SENHOR PRESIDENTE,"))) << textoOficio.toStdString();
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("1ª. VIA")));
    EXPECT_TRUE(textoOficio.contains(municipio + DataPorExtenso(QDate::currentDate())));
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("98.765,40")));
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("000120")));
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("1034567")));
    EXPECT_TRUE(textoOficio.contains(QStringLiteral("Página 1 de 1")));
    EXPECT_LT(textoOficio.indexOf(QStringLiteral("GE202603.BAS")), textoOficio.indexOf(QStringLiteral("DO202603.ORC")));

    // Disk label.
    const QString etiqueta = saida.filePath(QStringLiteral("etiqueta.pdf"));
    {
        MessengerRoteiro caixas;
        motor._ImprimirEtiqueta(etiqueta);  // no label row yet
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        EXPECT_EQ(caixas.mostradas()[0].texto, QStringLiteral("Nenhuma Informação encontrada para Impressão da Etiqueta."));
        EXPECT_EQ(caixas.mostradas()[0].tipo, TipoMensagem::Advertencia);
        EXPECT_FALSE(QFile::exists(etiqueta));
    }
    T::RecriaXML(motor, motor.cdsEtiqueta, QStringLiteral("DOC_ETIQUETA.XML"));
    const DadosCliente c = TDM_GerarArquivos::LeCliente();
    EXPECT_EQ(c.CID, municipio);
    EXPECT_FALSE(c.PRE.isEmpty());
    insere(motor.cdsEtiqueta, {{"LISTA", QStringLiteral(" | GEBAS101 | ORBAS103")}, {"MUNICIPIO", QStringLiteral("Município de ") + c.CID},
                               {"ENTIDADE", c.CLNT1}, {"DISCO", QStringLiteral("Março/2026       Disco ORIGINAL 1/1")},
                               {"BACKUP", QStringLiteral("Março/2026       Disco BACKUP 1/1")}, {"PREFEITO", QStringLiteral("Ass.: ") + c.PRE}});
    motor._ImprimirEtiqueta(etiqueta);
    const QString textoEtiqueta = TextoDoPdf(etiqueta);
    EXPECT_TRUE(textoEtiqueta.contains(QStringLiteral("ETIQUETAS A SEREM COLADAS NOS DISCOS"))) << textoEtiqueta.toStdString();
    EXPECT_TRUE(textoEtiqueta.contains(QStringLiteral("Disco ORIGINAL 1/1")));
    EXPECT_TRUE(textoEtiqueta.contains(QStringLiteral("Disco BACKUP 1/1")));
    EXPECT_TRUE(textoEtiqueta.contains(QStringLiteral("GEBAS101")));
    EXPECT_EQ(textoEtiqueta.count(QStringLiteral("Ass.: ") + c.PRE), 2);
}

TEST_F(ImpressaoTest, AMultiPageErrorReportNumbersEveryPage)
{
    TDM_GerarArquivos motor;
    std::vector<Log> linhas;
    for (int i = 0; i < 80; ++i)
        linhas.push_back({"612 - LIQUIDAÇÕES", i % 2 ? "VALOR" : "DATA", i, u"VALOR INVÁLIDO", u"Revise a liquidação"});
    preencheLog(motor, linhas);
    const QString pdf = saida.filePath(QStringLiteral("erros.pdf"));
    motor._ImprimirErros(pdf);
    const int paginas = int(MontaRelatorioErros(motor.CdsLOG, TDM_GerarArquivos::LeCliente(), AnoExercicio).paginas.size());
    ASSERT_GT(paginas, 1);
    const QString texto = TextoDoPdf(pdf);
    for (int p = 1; p <= paginas; ++p)
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas))) << p;
    EXPECT_EQ(texto.count(QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM")), paginas);
    // The client's row is read and the dataset left closed, as it was found.
    EXPECT_FALSE(dm->CdsCliente.Active());
}

TEST_F(ImpressaoTest, PrintingTheCoverLetterWithoutItsFileFails)
{
    TDM_GerarArquivos motor;
    EXPECT_THROW(motor._ImprimirOficio(saida.filePath(QStringLiteral("oficio.pdf"))), DataSetError);
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("oficio.pdf"))));
}

}  // namespace
