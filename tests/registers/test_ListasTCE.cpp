// The court's code lists in their files: the text twin written and read back, files that are
// not lists refused and left alone, the import replacing a list whole or not at all, and the
// extra-budget twin completed with the codes the accounts hold.
#include "ApoioRegistros.h"

#include "Cp1252.h"
#include "DataSetModel.h"
#include "GradeRelacao.h"
#include "ListasTCE.h"
#include "PacoteBinario.h"
#include "UImportaXML.h"
#include "UPesquisaTCE.h"
#include "VerificadorPacotes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void GravaBytes(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<CodigoDescricao> Linhas(ClientDataSet &cds)
{
    std::vector<CodigoDescricao> linhas;
    for (cds.First(); !cds.Eof(); cds.Next())
        linhas.emplace_back(cds.FieldByName(QStringLiteral("CODIGO")).AsString(),
                            cds.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    return linhas;
}

void GravaListaCom(const QString &arquivo, const std::vector<CodigoDescricao> &linhas)
{
    ClientDataSet cds;
    GravaListaDeLinhas(cds, arquivo, linhas);
}

TEST(ListasTCE, TextTwinRoundTripKeepsAccentsAndFixedWidths)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("PRALM_FONTE_RECURSO.XML"));
    EXPECT_EQ(ArquivoTextoLista(lista), pasta.filePath(QStringLiteral("PRALM_FONTE_RECURSO.TXT")));
    GravaListaCom(lista, {{QStringLiteral("102"), QStringLiteral("Saúde – Atenção Básica")},
                          {QStringLiteral("100"), QStringLiteral("Recursos Ordinários")},
                          {QStringLiteral("101"), QString()}});
    ClientDataSet cds;
    CarregaLista(cds, lista);
    const QString txt = ArquivoTextoLista(lista);
    GravaTextoLista(cds, txt);

    // In code order, code in 20 and description in 250, Windows-1252, CR LF.
    const QByteArray bytes = Le(txt);
    ASSERT_EQ(bytes.size(), 3 * 272);
    EXPECT_EQ(bytes.left(272), cp1252::encode(QStringLiteral("100") + QString(17, u' ') + QStringLiteral("Recursos Ordinários")
                                              + QString(250 - 19, u' ') + QStringLiteral("\r\n")));
    EXPECT_EQ(bytes.mid(2 * 272, 42), cp1252::encode(QStringLiteral("102") + QString(17, u' ') + QStringLiteral("Saúde – Atenção Básica")));

    const QString outra = pasta.filePath(QStringLiteral("OUTRA.XML"));
    GravaListaCom(outra, {});
    EXPECT_EQ(ImportaTextoLista(txt, outra), 3);
    ClientDataSet lida;
    CarregaLista(lida, outra);
    EXPECT_EQ(Linhas(lida), Linhas(cds));
}

// What "Gerar TXT" writes, "Importar" reads back as the same list: every line of the twin is 270
// characters and its line end, whatever the list or the accounts' descriptions hold. A control
// character (a line break from the database, a tab, a NUL, DEL, or one of the five bytes
// Windows-1252 leaves without a character) is written as a space; a description is cut at 250.
TEST(ListasTCE, TheTextTwinReadsBackAsTheSameList)
{
    QTemporaryDir pasta;
    const QString txt = pasta.filePath(QStringLiteral("L.TXT"));
    const QString lista = pasta.filePath(QStringLiteral("L.XML"));
    const QString longa = QString(249, QLatin1Char('x')) + QStringLiteral("é");
    struct Caso {
        const char *caso;
        QString codigo, descricao;
        QString codigoLido, descricaoLida;
    };
    std::vector<Caso> casos = {
        {"CR LF", QStringLiteral("101"), QStringLiteral("Royalties\r\n999 parte"), QStringLiteral("101"), QStringLiteral("Royalties  999 parte")},
        {"LF", QStringLiteral("102"), QStringLiteral("a\nb"), QStringLiteral("102"), QStringLiteral("a b")},
        {"CR", QStringLiteral("103"), QStringLiteral("a\rb"), QStringLiteral("103"), QStringLiteral("a b")},
        {"tab", QStringLiteral("104"), QStringLiteral("a\tb"), QStringLiteral("104"), QStringLiteral("a b")},
        {"NUL", QStringLiteral("105"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("105"), QStringLiteral("a b")},
        {"DEL", QStringLiteral("125"), QStringLiteral("a") + QChar(0x7F) + QStringLiteral("b"), QStringLiteral("125"), QStringLiteral("a b")},
        {"a line break in a code", QStringLiteral("10\n6"), QStringLiteral("c"), QStringLiteral("10 6"), QStringLiteral("c")},
        {"accents", QStringLiteral("107"), QStringLiteral("Saúde – “Ação” € ÿ"), QStringLiteral("107"), QStringLiteral("Saúde – “Ação” € ÿ")},
        {"250 characters", QStringLiteral("108"), longa, QStringLiteral("108"), longa},
        {"251 characters", QStringLiteral("109"), longa + QStringLiteral("z"), QStringLiteral("109"), longa},
    };
    int n = 110;
    for (const char16_t c : {u'\x81', u'\x8D', u'\x8F', u'\x90', u'\x9D'}) {
        const QString codigo = QString::number(n++);
        casos.push_back({"a byte Windows-1252 leaves undefined", codigo, QStringLiteral("1.1.2.") + QChar(c) + QStringLiteral("5"), codigo,
                         QStringLiteral("1.1.2. 5")});
    }
    // In the list (another program's, whose descriptions may be wider), and as the accounts'
    // descriptions the extra-budget twin adds.
    for (const bool naLista : {true, false}) {
        SCOPED_TRACE(naLista ? "rows of the list" : "descriptions of the accounts");
        ClientDataSet cds;
        cds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::String, 20);
        cds.FieldDefs().Add(QStringLiteral("DESCRICAO"), DataSetFieldType::String, 300);
        cds.CreateDataSet();
        std::vector<CodigoDescricao> extras, esperadas;
        for (const Caso &c : casos) {
            if (naLista) {
                cds.Append();
                cds.FieldByName(QStringLiteral("CODIGO")).SetAsString(c.codigo);
                cds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(c.descricao);
                cds.Post();
            } else {
                extras.emplace_back(c.codigo, c.descricao);
            }
            esperadas.emplace_back(c.codigoLido, c.descricaoLida);
        }
        GravaTextoLista(cds, txt, extras);
        const QByteArray bytes = Le(txt);
        ASSERT_EQ(bytes.size(), qsizetype(casos.size()) * 272);
        for (size_t i = 0; i < casos.size(); ++i) {
            SCOPED_TRACE(casos[i].caso);
            EXPECT_EQ(bytes.mid(qsizetype(i) * 272 + 270, 2), QByteArray("\r\n"));
        }
        GravaListaCom(lista, {});
        EXPECT_EQ(ImportaTextoLista(txt, lista), int(casos.size()));
        ClientDataSet lida;
        CarregaLista(lida, lista);
        std::sort(esperadas.begin(), esperadas.end());
        const std::vector<CodigoDescricao> lidas = Linhas(lida);
        ASSERT_EQ(lidas.size(), esperadas.size());
        for (size_t i = 0; i < lidas.size(); ++i) {
            EXPECT_EQ(lidas[i].first, esperadas[i].first);
            EXPECT_EQ(lidas[i].second, esperadas[i].second) << lidas[i].first.toStdString();
        }
    }
}

TEST(ListasTCE, ImportReadsFixedColumnsAndSkipsBlankLines)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("L.XML"));
    GravaListaCom(lista, {});
    const QString txt = pasta.filePath(QStringLiteral("L.TXT"));
    // A code longer than its 20 characters runs into the description's columns; a short line
    // has no description; blank lines are left out; the last line has no line end.
    GravaBytes(txt, cp1252::encode(QStringLiteral("  200040000         INSS - Legislativo   \r\n"
                                               "\r\n"
                                               "   \r\n"
                                               "100050000\n"
                                               "123456789012345678901234567890")));
    int total = -1;
    std::vector<int> vistas;
    EXPECT_EQ(ImportaTextoLista(txt, lista, [&](int linha, int t) {
                  total = t;
                  vistas.push_back(linha);
              }),
              3);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(vistas, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ClientDataSet cds;
    CarregaLista(cds, lista);
    EXPECT_EQ(Linhas(cds), (std::vector<CodigoDescricao>{{QStringLiteral("100050000"), QString()},
                                                         {QStringLiteral("12345678901234567890"), QStringLiteral("1234567890")},
                                                         {QStringLiteral("200040000"), QStringLiteral("INSS - Legislativo")}}));
}

// The court's file is taken as it comes: every line that is not blank is a row, whatever its
// code, and a line longer than 270 characters gives its first 270 (a description past column 270
// is left out), as the import dialog's help says ("250 caracteres ou sem limites").
TEST(ListasTCE, ImportTakesEveryLineThatIsNotBlankAsARow)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("L.XML"));
    const QString txt = pasta.filePath(QStringLiteral("L.TXT"));
    const QString longa = QString(250, QLatin1Char('d'));
    struct Caso {
        const char *caso;
        QByteArray linha;            // after a first line "200 Nova"
        CodigoDescricao lida;        // the row it gives
    };
    const Caso casos[] = {
        {"a description past column 270", QByteArray("201                 ") + longa.toLatin1() + "resto que passa",
         {QStringLiteral("201"), longa}},
        {"a line of 5000 characters", QByteArray("202                 ") + QByteArray(4980, 'e'), {QStringLiteral("202"), QString(250, u'e')}},
        {"no code", QByteArray("                    Sem c\xf3" "digo"), {QString(), QStringLiteral("Sem código")}},
        {"the code of the first line", QByteArray("  200               De novo"), {QStringLiteral("200"), QStringLiteral("De novo")}},
        {"only control characters for a code", QByteArray("\x01\x02                  S\xf3 controles"),
         {QStringLiteral("\x01\x02"), QStringLiteral("Só controles")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        GravaListaCom(lista, {{QStringLiteral("100"), QStringLiteral("Antiga")}});
        GravaBytes(txt, QByteArray("200                 Nova\r\n") + c.linha + "\r\n");
        EXPECT_EQ(ImportaTextoLista(txt, lista), 2);
        ClientDataSet cds;
        CarregaLista(cds, lista);
        std::vector<CodigoDescricao> esperadas = {{QStringLiteral("200"), QStringLiteral("Nova")}, c.lida};
        std::stable_sort(esperadas.begin(), esperadas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        EXPECT_EQ(Linhas(cds), esperadas);
    }
}

TEST(ListasTCE, ImportReplacesTheWholeListOrNothing)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("L.XML"));
    GravaListaCom(lista, {{QStringLiteral("100"), QStringLiteral("Antiga")}, {QStringLiteral("101"), QStringLiteral("Outra antiga")}});
    const QByteArray antes = Le(lista);
    const QString txt = pasta.filePath(QStringLiteral("L.TXT"));

    // A byte that is no Windows-1252 character on the last line, or a file saved in UTF-8
    // (its accents would be stored as two characters each): nothing of the file goes in.
    const std::vector<std::pair<QByteArray, QString>> ruins = {
        {QByteArray("200                 Nova\r\n201                 Com \x81 no meio\r\n"),
         QStringLiteral(", linha 2: o byte 0x81 não é um caractere Windows-1252 (ANSI). A lista ficou como estava.")},
        {(LinhaTextoLista(QStringLiteral("100080000"), QStringLiteral("Depósitos e Cauções")) + QStringLiteral("\r\n")).toUtf8(),
         QStringLiteral(": o arquivo está gravado em UTF-8 e a importação lê texto Windows-1252 (ANSI). A lista ficou como estava.")},
        // Not wholly one code page: read as Windows-1252, "Aç" in UTF-8 would be stored "AÃ§".
        {QByteArray("200                 A\xc3\xa7\r\n201                 \xe7o\r\n"),
         QStringLiteral(", linha 2: o arquivo mistura dois códigos de página, UTF-8 (linha 1) e Windows-1252 (ANSI, linha 2). "
                        "A lista ficou como estava.")},
        {QByteArray("200                 \xe7o\r\n201                 A\xc3\xa7\r\n"),
         QStringLiteral(", linha 2: o arquivo mistura dois códigos de página, UTF-8 (linha 2) e Windows-1252 (ANSI, linha 1). "
                        "A lista ficou como estava.")},
        {QByteArray("\xff\xfe") + QByteArray("2\0" "0\0" "0\0 \0N\0\r\0\n\0", 14),
         QStringLiteral(": o arquivo está gravado em UTF-16 (Unicode) e a importação lê texto Windows-1252 (ANSI). A lista ficou como estava.")},
        {QByteArray("2\0" "0\0" "0\0 \0N\0o\0v\0a\0\r\0\n\0", 20),
         QStringLiteral(": o arquivo está gravado em UTF-16 (Unicode) e a importação lê texto Windows-1252 (ANSI). A lista ficou como estava.")},
        {QByteArray("200                 Nova\r\n201                 Com \0 no meio\r\n", 51),
         QStringLiteral(", linha 2: o arquivo tem um caractere nulo (o byte 0x00), que não é texto. A lista ficou como estava.")},
    };
    for (const auto &[bytes, motivo] : ruins) {
        GravaBytes(txt, bytes);
        try {
            ImportaTextoLista(txt, lista);
            ADD_FAILURE() << "imported";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Arquivo ") + QDir::toNativeSeparators(txt) + motivo);
        }
        EXPECT_EQ(Le(lista), antes);
    }
    EXPECT_THROW(ImportaTextoLista(pasta.filePath(QStringLiteral("FALTA.TXT")), lista), std::exception);
    EXPECT_EQ(Le(lista), antes);

    GravaBytes(txt, QByteArray("200                 Nova\r\n"));
    EXPECT_EQ(ImportaTextoLista(txt, lista), 1);
    ClientDataSet cds;
    CarregaLista(cds, lista);
    EXPECT_EQ(Linhas(cds), (std::vector<CodigoDescricao>{{QStringLiteral("200"), QStringLiteral("Nova")}}));
}

// Files the dialog must not read as a list, nor write over.
struct ArquivoRuim {
    const char *caso;
    QByteArray bytes;
    const char *motivo = nullptr;  // what the message says is wrong, when the case checks it
};

class ListasNaBase : public BaseRegistros {
protected:
    // Typed on the keyboard into the grid: the first key opens the cell, the rest go to it. A
    // control character, which no key types, is pasted (Ctrl+V) as another program's text brings it.
    static void DigitaNaGrade(TFrmPesquisaTCE &f, const QString &texto)
    {
        f.Grade->setFocus();
        for (const QChar c : texto) {
            QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f.Grade;
            if (c.category() == QChar::Other_Control) {
                QGuiApplication::clipboard()->setText(QString(c));
                QTest::keyClick(alvo, Qt::Key_V, Qt::ControlModifier);
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, c.isLetterOrNumber() ? c.toUpper().unicode() : Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(alvo, &press);
        }
    }
};

// A list in the XML form as the system writes it.
QByteArray ListaXml()
{
    ClientDataSet cds;
    DefineEstruturaLista(cds);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("100030000"));
    cds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Contribuição"));
    cds.Post();
    return cds.SaveToXml();
}

TEST_F(ListasNaBase, AFileThatIsNoListIsRefusedAndKept)
{
    const QByteArray binaria = pacote::ListaBinaria({{"100030000", "Contribui\xe7\xe3o"}});
    const std::vector<ArquivoRuim> casos = {
        {"binary header cut short", QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00\x18\x00\x00\x00\x02\x00", 14)},
        {"binary list cut short", binaria.left(binaria.size() - 3)},
        {"binary list with a damaged length", binaria.left(binaria.size() - 13) + '\xF0' + binaria.right(12)},
        {"xml of a code wider than its 20 characters",
         QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                    "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA>"
                    "<ROWDATA><ROW CODIGO=\"") + QByteArray(5000, '1') + "\" DESCRICAO=\"x\"/></ROWDATA></DATAPACKET>"},
        // Either field alone is no list: codes without descriptions, or descriptions without codes.
        {"xml without the descriptions", QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                                    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS>"
                                                    "<PARAMS/></METADATA><ROWDATA><ROW CODIGO=\"100030000\"/></ROWDATA></DATAPACKET>")},
        {"xml without the codes", QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                             "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS>"
                                             "<PARAMS/></METADATA><ROWDATA><ROW DESCRICAO=\"x\"/></ROWDATA></DATAPACKET>")},
        {"xml of other fields", QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                           "<FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
                                           "<ROWDATA><ROW X=\"1\"/></ROWDATA></DATAPACKET>")},
        {"text", QByteArray("100030000           Contribuição\r\n")},
        // A description the packet stores as bytes (a memo) is no list's text.
        {"binary list whose description is bytes", [] {
             pacote::Pacote p;
             p.Campo("CODIGO", 20, pacote::ZString);
             p.Campo("DESCRICAO", 4, pacote::Bytes | pacote::Variavel, 0, {pacote::Subtipo("Text")});
             p.Registro(pacote::Lido, {pacote::Texto(QByteArray("100030000").leftJustified(20, '\0'), 0), pacote::Texto("x", 4)});
             return p.Bytes();
         }(), "o campo DESCRICAO não é um texto"},
        // The five bytes Windows-1252 leaves without a character, refused in the XML form too,
        // in the words of the binary one.
        {"xml with &#x81;", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                       "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                       "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA>"
                                       "<ROWDATA><ROW CODIGO=\"100\" DESCRICAO=\"a\"/><ROW CODIGO=\"1.1.2.&#x81;5\" DESCRICAO=\"b\"/></ROWDATA></DATAPACKET>"),
         "valor do campo 'CODIGO' no registro 2: o byte 0x81 não é um caractere Windows-1252 (ANSI)"},
        {"xml in windows-1252 with a raw 0x9D", QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                       "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                       "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA>"
                                       "<ROWDATA><ROW CODIGO=\"100\" DESCRICAO=\"a\x9D\"/></ROWDATA></DATAPACKET>"),
         "valor do campo 'DESCRICAO' no registro 1: o byte 0x9D não é um caractere Windows-1252 (ANSI)"},
        {"xml in ISO-8859-1 with a raw 0x8F", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                       "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                       "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA>"
                                       "<ROWDATA><ROW CODIGO=\"100\" DESCRICAO=\"a\x8F\"/></ROWDATA></DATAPACKET>"),
         "valor do campo 'DESCRICAO' no registro 1: o byte 0x8F não é um caractere Windows-1252 (ANSI)"},
        {"xml cut short", ListaXml().left(ListaXml().size() - 40), "o arquivo termina no meio do XML (linha 1, coluna"},
        {"xml whose entities expand without end",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"") + QByteArray(60, 'a') + "\">"
             "<!ENTITY b \"" + QByteArray("&a;").repeated(40) + "\"><!ENTITY c \"" + QByteArray("&b;").repeated(40) + "\">"
             "<!ENTITY e \"" + QByteArray("&c;").repeated(40) + "\">]><DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS/></METADATA>"
             "<ROWDATA><ROW CODIGO=\"&e;\"/></ROWDATA></DATAPACKET>",
         "o XML está malformado na linha 1, coluna"},
    };
    const QString arquivo = ArquivoListaTce(kListaExtraOrc);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    for (const ArquivoRuim &c : casos) {
        SCOPED_TRACE(c.caso);
        GravaBytes(arquivo, c.bytes);
        ClientDataSet cds;
        try {
            CarregaLista(cds, arquivo);
            ADD_FAILURE() << "read";
        } catch (const EListaInvalida &e) {
            // In Portuguese, naming the file and what is wrong in it.
            const QString texto = QString::fromStdString(e.what());
            EXPECT_TRUE(texto.startsWith(QStringLiteral("O arquivo \"%1\" não é uma lista").arg(QDir::toNativeSeparators(arquivo))));
            if (c.motivo) {
                EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << e.what();
            }
        }
        EXPECT_FALSE(cds.Active());

        caixas.limpa();
        {
            TFrmPesquisaTCE f;
            f.VarLISTA = kListaExtraOrc;
            f.AbreLista();
            EXPECT_TRUE(f.ListaRecusada());
            EXPECT_TRUE(f.CdsDados.IsEmpty());
            EXPECT_FALSE(f.BtnInserir->isEnabled());
            EXPECT_TRUE(f.BtnImportar->isEnabled());
            f.done(mrCancel);  // "Salvar" runs on the way out
        }
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        EXPECT_TRUE(caixas.mostradas()[0].texto.contains(QStringLiteral("importe-a novamente")));
        EXPECT_EQ(Le(arquivo), c.bytes);
    }
}

// A list the suite saved in the binary form is shown as it is, and stays as it is until a
// change is saved (in the binary form again).
TEST_F(ListasNaBase, TheDialogShowsAListSavedInTheBinaryForm)
{
    const QString arquivo = ArquivoListaTce(kListaExtraOrc);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QByteArray binaria = pacote::ListaBinaria({{"200040000", "INSS \x96 Legislativo"}, {"100030000", "Contribui\xe7\xe3o"}});
    GravaBytes(arquivo, binaria);
    {
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaExtraOrc;
        f.AbreLista();
        EXPECT_FALSE(f.ListaRecusada());
        EXPECT_EQ(Linhas(f.CdsDados), (std::vector<CodigoDescricao>{{QStringLiteral("100030000"), QStringLiteral("Contribuição")},
                                                                   {QStringLiteral("200040000"), QStringLiteral("INSS – Legislativo")}}));
        f.done(mrCancel);
    }
    EXPECT_EQ(Le(arquivo), binaria);
    EXPECT_TRUE(Caixas().isEmpty());

    TFrmPesquisaTCE f;
    f.VarLISTA = kListaExtraOrc;
    f.AbreLista();
    f.BtnInserirClick();
    f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("100040000"));
    ASSERT_TRUE(f.BtnSalvarClick());
    EXPECT_TRUE(ClientDataSet::IsBinaryPacket(Le(arquivo)));
    ClientDataSet lida;
    CarregaLista(lida, arquivo);
    EXPECT_EQ(lida.RecordCount(), 3);
}

// The list as the independent checker reads it: its fields and its rows.
struct ListaVerificada {
    QStringList campos;
    QJsonArray linhas;
};
ListaVerificada Verifica(const QString &arquivo)
{
    const verificador::Leitura l = verificador::Le(arquivo);
    EXPECT_TRUE(l.ok) << l.erro.toStdString();
    return {verificador::Campos(l.pacote), l.pacote.value(QStringLiteral("rows")).toArray()};
}

QJsonArray LinhasJson(const std::vector<CodigoDescricao> &linhas)
{
    QJsonArray json;
    for (const auto &[codigo, descricao] : linhas)
        json.append(QJsonObject{{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
    return json;
}

// A list created because its file was missing is XML; saved after an edit ("Salvar") or an
// import, even of a blank text, it is a binary packet the suite's other programs read: fixed texts
// of 20 and 250, the rows in Windows-1252.
TEST_F(ListasNaBase, SavedAndImportedListsAreBinaryPacketsOtherProgramsRead)
{
    PULA_SEM_AMOSTRAS();
    const QStringList campos = {QStringLiteral("CODIGO ZSTRING 20"), QStringLiteral("DESCRICAO ZSTRING 250")};
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.AbreLista();
    EXPECT_TRUE(Le(f.ArquivoLista()).startsWith("<?xml"));

    f.BtnInserirClick();
    f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("118"));
    f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Transferências do FUNDEB – “Ação” €"));
    ASSERT_TRUE(f.BtnSalvarClick());
    ASSERT_TRUE(ClientDataSet::IsBinaryPacket(Le(f.ArquivoLista())));
    ListaVerificada v = Verifica(f.ArquivoLista());
    EXPECT_EQ(v.campos, campos);
    EXPECT_EQ(verificador::DiferencaLinhas(LinhasJson(Linhas(f.CdsDados)), v.linhas), QString());

    const std::vector<CodigoDescricao> importadas = {{QStringLiteral("100"), QStringLiteral("Recursos Ordinários")},
                                                     {QStringLiteral("102"), QStringLiteral("Saúde – Atenção Básica")},
                                                     {QStringLiteral("12345678901234567890"), QString()}};
    QByteArray texto;
    for (const auto &[codigo, descricao] : importadas)
        texto += cp1252::encode(LinhaTextoLista(codigo, descricao) + QStringLiteral("\r\n"));
    GravaBytes(f.ArquivoTexto(), texto);
    EXPECT_EQ(ImportaTextoLista(f.ArquivoTexto(), f.ArquivoLista()), 3);
    v = Verifica(f.ArquivoLista());
    EXPECT_EQ(v.campos, campos);
    EXPECT_EQ(verificador::DiferencaLinhas(LinhasJson(importadas), v.linhas), QString());

    GravaBytes(f.ArquivoTexto(), QByteArray("\r\n  \r\n"));
    EXPECT_EQ(ImportaTextoLista(f.ArquivoTexto(), f.ArquivoLista()), 0);
    ASSERT_TRUE(ClientDataSet::IsBinaryPacket(Le(f.ArquivoLista())));
    v = Verifica(f.ArquivoLista());
    EXPECT_EQ(v.campos, campos);
    EXPECT_TRUE(v.linhas.isEmpty());
}

// Another program's list, binary or XML, with fields of its own: read, and after an edit written
// back in the binary form with every field and row it had, and the new row; a binary one with its
// fields laid out as they were (a varying text marked fixed stays so).
TEST_F(ListasNaBase, AnotherProgramsListIsWrittenBackWholeAfterAnEdit)
{
    PULA_SEM_AMOSTRAS();
    const QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                           "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"400\"/>"
                           "<FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/><FIELD attrname=\"DESDE\" fieldtype=\"date\"/>"
                           "<FIELD attrname=\"ORDEM\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                           "<ROW CODIGO=\"100080000\" DESCRICAO=\"Depósitos e Cauções\" ATIVO=\"TRUE\" DESDE=\"20240229\" ORDEM=\"2\"/>"
                           "<ROW CODIGO=\"100030000\" ATIVO=\"FALSE\" ORDEM=\"-1\"/>"
                           "</ROWDATA></DATAPACKET>";
    QFile amostra(verificador::PastaAmostras() + QStringLiteral("/lista_basica_var.bin"));
    ASSERT_TRUE(amostra.open(QIODevice::ReadOnly));
    const std::pair<const char *, QByteArray> casos[] = {
        {"binary list of varying texts", amostra.readAll()},
        {"binary list of varying texts, the code marked fixed", pacote::ListaBinaria({{"100030000", "Contribui\xe7\xe3o"}})},
        {"XML list with more fields", xml},
    };
    const QString arquivo = ArquivoListaTce(kListaExtraOrc);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    for (const auto &[caso, bytes] : casos) {
        SCOPED_TRACE(caso);
        GravaBytes(arquivo, bytes);
        const bool binaria = ClientDataSet::IsBinaryPacket(bytes);
        const verificador::Leitura original = binaria ? verificador::Le(arquivo, false) : verificador::Leitura();
        ClientDataSet antes;
        antes.LoadFromFile(arquivo);
        QJsonArray esperadas = verificador::Linhas(antes);

        TFrmPesquisaTCE f;
        f.VarLISTA = kListaExtraOrc;
        f.AbreLista();
        ASSERT_FALSE(f.ListaRecusada());
        f.BtnInserirClick();
        f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("200070000"));
        f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Nova – ç"));
        ASSERT_TRUE(f.BtnSalvarClick());
        ASSERT_TRUE(ClientDataSet::IsBinaryPacket(Le(arquivo)));

        QJsonObject nova;
        for (int i = 0; i < antes.FieldCount(); ++i)
            nova.insert(antes.Fields(i).FieldName(), QJsonValue::Null);
        nova.insert(QStringLiteral("CODIGO"), QStringLiteral("200070000"));
        nova.insert(QStringLiteral("DESCRICAO"), QStringLiteral("Nova – ç"));
        esperadas.append(nova);
        const ListaVerificada v = Verifica(arquivo);
        EXPECT_EQ(v.campos.size(), antes.FieldCount());
        if (binaria) {
            EXPECT_EQ(verificador::Estrutura(verificador::Le(arquivo).pacote).toStdString(), verificador::Estrutura(original.pacote).toStdString());
        }
        EXPECT_EQ(verificador::DiferencaLinhas(esperadas, v.linhas), QString());
        ClientDataSet depois;
        depois.LoadFromFile(arquivo);
        EXPECT_EQ(depois.FieldNames(), antes.FieldNames());
        for (int i = 0; i < antes.FieldCount(); ++i) {
            EXPECT_EQ(depois.Fields(i).DataType(), antes.Fields(i).DataType()) << i;
            EXPECT_EQ(depois.Fields(i).Size(), antes.Fields(i).Size()) << i;
        }
    }
}

// A list that was not read (a file cut short) is never written out: neither "Gerar TXT" nor
// "Salvar" touch the list or its text twin, the backup the refusal points to.
TEST_F(ListasNaBase, AListThatWasNotReadIsNeverWrittenOut)
{
    const QString arquivo = ArquivoListaTce(kListaExtraOrc);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QByteArray binaria = pacote::ListaBinaria({{"100030000", "Contribui\xe7\xe3o"}, {"200040000", "INSS"}});
    const QByteArray cortada = binaria.left(binaria.size() - 7);
    const QByteArray gemeo = cp1252::encode(LinhaTextoLista(QStringLiteral("100030000"), QStringLiteral("Contribuição")) + QStringLiteral("\r\n")
                                            + LinhaTextoLista(QStringLiteral("200040000"), QStringLiteral("INSS")) + QStringLiteral("\r\n"));
    GravaBytes(arquivo, cortada);
    GravaBytes(ArquivoTextoLista(arquivo), gemeo);

    using Acao = std::function<void(TFrmPesquisaTCE &)>;
    const std::pair<const char *, Acao> casos[] = {
        {"Gerar TXT", [](TFrmPesquisaTCE &f) { f.BtnGerarTxtClick(); }},
        {"Salvar after a row typed into the grid", [](TFrmPesquisaTCE &f) {
             f.CdsDados.Append();
             f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("999"));
             f.BtnSalvarClick();
         }},
        {"closing after a row typed into the grid", [](TFrmPesquisaTCE &f) {
             f.CdsDados.Append();
             f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("999"));
             f.done(mrOk);
         }},
    };
    for (const auto &[caso, acao] : casos) {
        SCOPED_TRACE(caso);
        caixas.limpa();
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaExtraOrc;
        f.AbreLista();
        ASSERT_TRUE(f.ListaRecusada());
        acao(f);
        ASSERT_EQ(Caixas().size(), 2);
        EXPECT_TRUE(Caixas()[1].startsWith(QStringLiteral("A lista \"%1\" não foi lida: nada foi gravado").arg(QDir::toNativeSeparators(arquivo))))
            << Caixas()[1].toStdString();
        EXPECT_EQ(Le(arquivo), cortada);
        EXPECT_EQ(Le(f.ArquivoTexto()), gemeo);
    }
}

TEST_F(ListasNaBase, TheDialogCreatesAMissingListAndSavesWhatIsInserted)
{
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.AbreLista();
    EXPECT_TRUE(QFile::exists(RetornaCaminho(QStringLiteral("TD")) + QStringLiteral("PRALM_FONTE_RECURSO.XML")));
    EXPECT_TRUE(f.CdsDados.IsEmpty());
    f.BtnInserirClick();
    EXPECT_FALSE(f.lblDica->isVisibleTo(&f));
    EXPECT_TRUE(f.BtnSalvar->isEnabled());
    // The new row shows in the grid and takes what is typed in its cells.
    const DataSetModel &modelo = *f.Grade->Modelo();
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(f.Grade->currentIndex().row(), 0);
    GravaCelula(f.CdsDados, 0, QStringLiteral("CODIGO"), QStringLiteral("118"));
    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("Transferências do FUNDEB"));
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), QStringLiteral("118"));
    f.GradeDuploClique();  // a row being inserted cannot be chosen
    EXPECT_EQ(f.result(), 0);
    EXPECT_TRUE(f.BtnSalvarClick());
    EXPECT_FALSE(f.BtnSalvar->isEnabled());
    EXPECT_EQ(Caixas(), (QStringList{QStringLiteral("Existe um registro sendo inserido. Verifique!"),
                                     QStringLiteral("Dados Gravados com Sucesso!")}));
    ClientDataSet lida;
    CarregaLista(lida, f.ArquivoLista());
    EXPECT_EQ(Linhas(lida), (std::vector<CodigoDescricao>{{QStringLiteral("118"), QStringLiteral("Transferências do FUNDEB")}}));

    f.Pesquisa(QStringLiteral("fundeb"));
    EXPECT_EQ(f.CdsDados.RecordCount(), 1);
    f.Pesquisa(QStringLiteral("saúde"));
    EXPECT_EQ(f.CdsDados.RecordCount(), 0);
    f.Pesquisa(QStringLiteral("  "));
    EXPECT_EQ(f.CdsDados.RecordCount(), 1);
}

TEST_F(ListasNaBase, TheExtraBudgetTwinAddsTheCodesInUseThatTheListLacks)
{
    // One more account holding a code another account holds, and one with a blank code.
    Executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (9801, 1, '218899', '100040000', 'Outra')"));
    Executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (9802, 1, '218898', '  ', 'Branca')"));
    for (int conta : {9801, 9802})
        Executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, FICHA_EXTRA) VALUES (?, 1, '9', 'x', 'S', ?)"),
                {conta, conta});
    // An account named only by another entity's allocation is not in use.
    Executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (9803, 1, '218897', '300010000', 'Alheia')"));
    Executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (9803, 2, 'S', 9803)"));

    TFrmPesquisaTCE f;
    f.VarLISTA = kListaExtraOrc;
    f.AbreLista();
    f.BtnInserirClick();
    EXPECT_TRUE(f.lblDica->isVisibleTo(&f));
    f.CdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("100040000"));
    f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("INSS"));
    ASSERT_TRUE(f.BtnSalvarClick());
    f.BtnGerarTxtClick();
    ASSERT_FALSE(Caixas().isEmpty());
    EXPECT_TRUE(Caixas().last().startsWith(QStringLiteral("Arquivo TXT criado com Sucesso!\rGravado na Pasta: ")));

    QStringList codigos;
    for (const QByteArray &linha : Le(f.ArquivoTexto()).split('\n')) {
        if (!linha.isEmpty())
            codigos << QString::fromLatin1(linha.left(20)).trimmed();
    }
    // The list's row first; then by ledger code each code in use once, the list's own and the
    // blank one left out.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("100040000"), QStringLiteral("100022025"), QStringLiteral("100030000"),
                                    QStringLiteral("100060000"), QStringLiteral("100070000"), QStringLiteral("200040000"),
                                    QStringLiteral("200070000"), QStringLiteral("100050000")}));
}

// Accounts whose descriptions were typed over two lines, with a tab or with a byte Windows-1252
// leaves undefined: "Gerar TXT" writes them (the accountant is not stopped), each on its one line
// of 270 characters, and the twin imported gives each code once with its description.
TEST_F(ListasNaBase, TheExtraBudgetTwinOfDescriptionsOverSeveralLinesImportsAsTheSameList)
{
    const std::vector<std::tuple<int, QString, QString, QString>> contas = {
        {9811, QStringLiteral("888000001"), QStringLiteral("Royalties\r\n888 quebrada"), QStringLiteral("Royalties  888 quebrada")},
        {9812, QStringLiteral("888000002"), QStringLiteral("Cauções\ttab"), QStringLiteral("Cauções tab")},
        {9813, QStringLiteral("888000003"), QStringLiteral("linha\nfim"), QStringLiteral("linha fim")},
    };
    for (const auto &[conta, codigo, descricao, lida] : contas) {
        Executa(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, BALCO_TCE, DESCRICAO) VALUES (?, 1, ?, ?, ?)"),
                {conta, QStringLiteral("2188%1").arg(conta - 9800), codigo, descricao});
        Executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, NOME, EXTRA, FICHA_EXTRA) VALUES (?, 1, '9', 'x', 'S', ?)"),
                {conta, conta});
    }
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaExtraOrc;
    f.AbreLista();
    caixas.limpa();
    f.BtnGerarTxtClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("Arquivo TXT criado com Sucesso!"))) << Caixas()[0].toStdString();
    const QByteArray twin = Le(f.ArquivoTexto());
    ASSERT_EQ(twin.size() % 272, 0);
    for (qsizetype i = 0; i < twin.size(); i += 272)
        EXPECT_EQ(twin.mid(i + 270, 2), QByteArray("\r\n")) << i / 272;

    const QString lista = QDir(exe_.path()).filePath(QStringLiteral("IMPORTADA.XML"));
    GravaListaCom(lista, {});
    EXPECT_EQ(ImportaTextoLista(f.ArquivoTexto(), lista), int(twin.size() / 272));
    ClientDataSet lidas;
    CarregaLista(lidas, lista);
    QStringList codigos;
    for (const auto &[codigo, descricao] : Linhas(lidas)) {
        codigos << codigo;
        for (const auto &[conta, esperado, original, lida] : contas) {
            if (codigo == esperado) {
                EXPECT_EQ(descricao, lida);
            }
        }
    }
    EXPECT_EQ(codigos.size(), QSet<QString>(codigos.begin(), codigos.end()).size());
    for (const auto &c : contas)
        EXPECT_TRUE(codigos.contains(std::get<1>(c))) << std::get<1>(c).toStdString();
}

// A code or description with a character that Windows-1252 lacks cannot reach the lists nor
// their text twins: written it would come back as "?" (and the import of the twin, the list's
// backup, would store the "?"). "Gerar TXT" and "Salvar" refuse it, naming the line, the code,
// the field and the character, and write nothing; the row stays to be corrected.
TEST(ListasTCECaracteres, TheTextTwinRefusesACharacterItCannotHoldAndIsNotWritten)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("L.XML"));
    const QString txt = pasta.filePath(QStringLiteral("L.TXT"));
    const QByteArray antes("antes\r\n");
    struct Caso {
        const char *caso;
        std::vector<CodigoDescricao> linhas;
        std::vector<CodigoDescricao> extras;
        const char *esperado;  // what the refusal says
    };
    const std::vector<Caso> casos = {
        {"a description of the list", {{"100", "Saúde"}, {"101", "Ω Ômega"}, {"102", "x"}}, {},
         "A linha 2 (código \"101\") tem no campo DESCRICAO o caractere \"Ω\""},
        {"a code of the list", {{"10ő", "Ok"}}, {}, "A linha 1 (código \"10ő\") tem no campo CODIGO o caractere \"ő\""},
        {"a character outside the basic plane", {{"100", "Fonte 😀"}}, {},
         "A linha 1 (código \"100\") tem no campo DESCRICAO o caractere \"😀\""},
        {"an account's description in use", {{"100", "Saúde"}}, {{"100", "repetido Ω"}, {"200", "Caução ő"}},
         "A linha 2 (código \"200\") tem no campo DESCRICAO o caractere \"ő\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        ClientDataSet cds;
        DefineEstruturaLista(cds);
        cds.CreateDataSet();
        for (const auto &[codigo, descricao] : c.linhas) {  // as typed, never saved
            cds.Append();
            cds.FieldByName(QStringLiteral("CODIGO")).SetAsString(codigo);
            cds.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
            cds.Post();
        }
        cds.First();
        cds.Next();
        const int atual = cds.RecNo();
        GravaBytes(txt, antes);
        try {
            GravaTextoLista(cds, txt, c.extras);
            ADD_FAILURE() << "written";
        } catch (const ECaractereRecusado &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QString::fromUtf8(c.esperado))) << e.what();
        }
        EXPECT_EQ(Le(txt), antes);
        EXPECT_EQ(cds.RecNo(), atual);
    }
    // Characters Windows-1252 has, beyond Latin-1 too, are written.
    ClientDataSet cds;
    GravaListaDeLinhas(cds, lista, {{"100", "Saúde – “Ação” €"}});
    GravaTextoLista(cds, txt);
    EXPECT_EQ(Le(txt), cp1252::encode(LinhaTextoLista("100", "Saúde – “Ação” €") + QStringLiteral("\r\n")));
}

TEST_F(ListasNaBase, GerarTxtRefusesTheRowAndKeepsTheTextFile)
{
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.AbreLista();
    f.BtnInserirClick();
    GravaCelula(f.CdsDados, 0, QStringLiteral("CODIGO"), QStringLiteral("118"));
    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("FUNDEB"));
    ASSERT_TRUE(f.BtnSalvarClick());
    // A row changed in its cell is posted with the character.
    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("FUNDEB Ω"));
    GravaBytes(f.ArquivoTexto(), "antes\r\n");
    caixas.limpa();
    f.BtnGerarTxtClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 1 (código \"118\") tem no campo DESCRICAO o caractere \"Ω\"")))
        << Caixas()[0].toStdString();
    EXPECT_TRUE(Caixas()[0].contains(QStringLiteral("O arquivo TXT não foi gravado")));
    EXPECT_EQ(Le(f.ArquivoTexto()), QByteArray("antes\r\n"));
}

// "Salvar", and closing the dialog, with a row that holds such a character: the message names
// the line, field and character, nothing is written, and the row stays as typed, the dialog open
// on it; corrected, it is saved and the dialog closes.
TEST_F(ListasNaBase, SalvarRefusesTheRowAndKeepsItAsTyped)
{
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.show();
    ASSERT_TRUE(f.CdsDados.Active());
    const QByteArray antes = Le(f.ArquivoLista());
    f.BtnInserirClick();
    GravaCelula(f.CdsDados, 0, QStringLiteral("CODIGO"), QStringLiteral("118"));
    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("Transferências ő"));
    caixas.limpa();
    EXPECT_FALSE(f.BtnSalvarClick());
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 1 (código \"118\") tem no campo DESCRICAO o caractere \"ő\"")))
        << Caixas()[0].toStdString();
    EXPECT_EQ(f.CdsDados.State(), DataSetState::Insert);
    EXPECT_EQ(f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Transferências ő"));
    EXPECT_EQ(f.Grade->Modelo()->CampoDaColuna(f.Grade->currentIndex().column()), QStringLiteral("DESCRICAO"));
    EXPECT_TRUE(f.BtnSalvar->isEnabled());
    EXPECT_EQ(Le(f.ArquivoLista()), antes);

    // Closed, the dialog says so again and stays open with the row.
    f.done(mrOk);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Caixas().size(), 2);
    EXPECT_EQ(f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Transferências ő"));
    EXPECT_EQ(Le(f.ArquivoLista()), antes);

    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("Transferências õ"));
    f.done(mrOk);
    EXPECT_FALSE(f.isVisible());
    ClientDataSet lida;
    CarregaLista(lida, f.ArquivoLista());
    ASSERT_EQ(lida.RecordCount(), 1);
    EXPECT_EQ(lida.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Transferências õ"));
}

// A row without a code, and two rows of one code, are the list's data as the court's file brings
// them: "Salvar" saves them as typed, and a list that holds one saves every other change too, when
// "Salvar" is pressed and when "&Voltar" leaves the dialog.
TEST_F(ListasNaBase, SalvarKeepsRowsWithoutACodeOrWithTheCodeOfAnother)
{
    const QString arquivo = ArquivoListaTce(kListaFonteRecurso);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const std::pair<const char *, QString> casos[] = {
        {"a blank code", QString()},
        {"blanks and no-break spaces", QStringLiteral("  \u00A0 ")},
        {"control characters only", QStringLiteral("\x01\x02")},
        {"the code of another row with blanks", QStringLiteral(" 101 ")},
        {"the code of another row", QStringLiteral("100")},
    };
    for (const auto &[caso, codigo] : casos) {
        SCOPED_TRACE(caso);
        GravaListaCom(arquivo, {{QStringLiteral("100"), QStringLiteral("Ordinários")}, {QStringLiteral("101"), QStringLiteral("Royalties")}});
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        f.show();
        f.BtnInserirClick();
        GravaCelula(f.CdsDados, 2, QStringLiteral("CODIGO"), codigo);
        GravaCelula(f.CdsDados, 2, QStringLiteral("DESCRICAO"), QStringLiteral("Nova"));
        caixas.limpa();
        EXPECT_TRUE(f.BtnSalvarClick());
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Dados Gravados com Sucesso!")});
        EXPECT_FALSE(f.BtnSalvar->isEnabled());
        ClientDataSet lida;
        CarregaLista(lida, arquivo);
        EXPECT_EQ(lida.RecordCount(), 3);
        EXPECT_TRUE(lida.Locate(QStringLiteral("DESCRICAO"), QStringLiteral("Nova")));
    }

    // The list holds a row without a code and two rows of one code; a description changed in
    // its cell is saved by "&Voltar" with them.
    GravaListaCom(arquivo, {{QString(), QStringLiteral("Sem código")},
                            {QStringLiteral("100"), QStringLiteral("Ordinários")},
                            {QStringLiteral("100"), QStringLiteral("Outra")}});
    {
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        MostraAtiva(f);
        ASSERT_EQ(f.CdsDados.RecordCount(), 3);
        GravaCelula(f.CdsDados, 1, QStringLiteral("DESCRICAO"), QStringLiteral("Ordinários alterados"));
        caixas.limpa();
        QTest::mouseClick(f.BtnVoltar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Dados Gravados com Sucesso!")});
    }
    ClientDataSet lida;
    CarregaLista(lida, arquivo);
    EXPECT_EQ(Linhas(lida), (std::vector<CodigoDescricao>{{QString(), QStringLiteral("Sem código")},
                                                         {QStringLiteral("100"), QStringLiteral("Ordinários alterados")},
                                                         {QStringLiteral("100"), QStringLiteral("Outra")}}));
}

// A search in force stays in force whatever "Salvar" says. The row being typed is refused where
// the search shows it, still being typed; a row the search hides is named by its line in the
// whole list and its code, and the message says the search hides it.
TEST_F(ListasNaBase, ARefusedSaveKeepsTheSearch)
{
    const QString arquivo = ArquivoListaTce(kListaFonteRecurso);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    GravaListaCom(arquivo, {{QStringLiteral("100"), QStringLiteral("Ordinários")}, {QStringLiteral("101"), QStringLiteral("Royalties")}});
    {
        const QByteArray antes = Le(arquivo);
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        f.show();
        f.EdPesquisa->setText(QStringLiteral("roy"));
        ASSERT_EQ(f.CdsDados.RecordCount(), 1);
        f.BtnInserirClick();
        GravaCelula(f.CdsDados, 1, QStringLiteral("CODIGO"), QStringLiteral("102"));
        GravaCelula(f.CdsDados, 1, QStringLiteral("DESCRICAO"), QStringLiteral("Royalties Ω"));
        caixas.limpa();
        EXPECT_FALSE(f.BtnSalvarClick());
        ASSERT_EQ(Caixas().size(), 1);
        EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 2 (código \"102\") tem no campo DESCRICAO o caractere \"Ω\"")))
            << Caixas()[0].toStdString();
        EXPECT_EQ(f.EdPesquisa->text(), QStringLiteral("roy"));
        EXPECT_TRUE(f.CdsDados.Filtered());
        EXPECT_EQ(f.CdsDados.State(), DataSetState::Insert);
        EXPECT_EQ(f.CdsDados.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Royalties Ω"));
        EXPECT_EQ(Le(arquivo), antes);

        GravaCelula(f.CdsDados, 1, QStringLiteral("DESCRICAO"), QStringLiteral("Royalties novos"));
        caixas.limpa();
        EXPECT_TRUE(f.BtnSalvarClick());
        EXPECT_EQ(f.EdPesquisa->text(), QStringLiteral("roy"));
        EXPECT_EQ(f.CdsDados.RecordCount(), 2);
        ClientDataSet lida;
        CarregaLista(lida, arquivo);
        EXPECT_EQ(lida.RecordCount(), 3);
    }

    // A row of the file that holds such a character, hidden by the search or shown by it: named
    // by its line in the grid when the grid shows it, and made the current row.
    struct Caso {
        const char *caso;
        QByteArray linhas;
        const char *mensagem;
        int linhaNaGrade;  // -1: hidden
    };
    const Caso casos[] = {
        {"hidden", "<ROW CODIGO=\"100\" DESCRICAO=\"Ω Ordinários\"/><ROW CODIGO=\"101\" DESCRICAO=\"Royalties\"/>",
         "A linha 1 (código \"100\") tem no campo DESCRICAO o caractere \"Ω\"", -1},
        {"shown", "<ROW CODIGO=\"100\" DESCRICAO=\"Ordinários\"/><ROW CODIGO=\"101\" DESCRICAO=\"Royalties\"/>"
                  "<ROW CODIGO=\"104\" DESCRICAO=\"Royalties Ω\"/>",
         // the new row "102", posted, comes before it
         "A linha 3 (código \"104\") tem no campo DESCRICAO o caractere \"Ω\"", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                               "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                               + c.linhas + "</ROWDATA></DATAPACKET>";
        GravaBytes(arquivo, xml);
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        f.show();
        f.EdPesquisa->setText(QStringLiteral("roy"));
        const int visiveis = f.CdsDados.RecordCount();
        f.BtnInserirClick();
        GravaCelula(f.CdsDados, visiveis, QStringLiteral("CODIGO"), QStringLiteral("102"));
        GravaCelula(f.CdsDados, visiveis, QStringLiteral("DESCRICAO"), QStringLiteral("Royalties novos"));
        caixas.limpa();
        EXPECT_FALSE(f.BtnSalvarClick());
        ASSERT_EQ(Caixas().size(), 1);
        EXPECT_TRUE(Caixas()[0].startsWith(QString::fromUtf8(c.mensagem))) << Caixas()[0].toStdString();
        EXPECT_EQ(Caixas()[0].contains(QStringLiteral("A pesquisa \"roy\" esconde esta linha")), c.linhaNaGrade < 0)
            << Caixas()[0].toStdString();
        EXPECT_EQ(f.EdPesquisa->text(), QStringLiteral("roy"));
        EXPECT_EQ(f.CdsDados.RecordCount(), visiveis + 1);
        if (c.linhaNaGrade >= 0) {
            EXPECT_EQ(f.Grade->currentIndex().row(), c.linhaNaGrade);
        }
        EXPECT_EQ(Le(arquivo), xml);
    }
}

// "Gerar TXT" writes every row, and "Importar" reads the twin back as the list it was, but for
// what the round trip is said to change: a row blank in both fields is a blank line, which the
// import leaves out; a row without a code and two rows of one code come back as they were.
TEST_F(ListasNaBase, GerarTxtThenImportarGivesTheListBack)
{
    const QString arquivo = ArquivoListaTce(kListaFonteRecurso);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const auto xml = [](const QByteArray &linhas) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
               "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
               + linhas + "</ROWDATA></DATAPACKET>";
    };
    struct Caso {
        const char *caso;
        QByteArray linhas;
        std::vector<CodigoDescricao> lidas;
    };
    const Caso casos[] = {
        {"a row blank in both fields",
         "<ROW CODIGO=\"100\" DESCRICAO=\"a\"/><ROW CODIGO=\"\" DESCRICAO=\"\"/><ROW CODIGO=\"&#9;\" DESCRICAO=\" \"/>"
         "<ROW CODIGO=\"101\" DESCRICAO=\"b\"/>",
         {{QStringLiteral("100"), QStringLiteral("a")}, {QStringLiteral("101"), QStringLiteral("b")}}},
        {"a row without a code", "<ROW CODIGO=\"100\" DESCRICAO=\"a\"/><ROW CODIGO=\"&#9;\" DESCRICAO=\"Sem código\"/>",
         {{QString(), QStringLiteral("Sem código")}, {QStringLiteral("100"), QStringLiteral("a")}}},
        {"two rows of one code",
         "<ROW CODIGO=\"100\" DESCRICAO=\"a\"/><ROW CODIGO=\"101\" DESCRICAO=\"b\"/><ROW CODIGO=\" 100\" DESCRICAO=\"c\"/>",
         // " 100" comes before "100" in the list, and so in the twin
         {{QStringLiteral("100"), QStringLiteral("c")}, {QStringLiteral("100"), QStringLiteral("a")}, {QStringLiteral("101"), QStringLiteral("b")}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        GravaBytes(arquivo, xml(c.linhas));
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        f.AbreLista();
        ASSERT_FALSE(f.ListaRecusada());
        caixas.limpa();
        f.BtnGerarTxtClick();
        ASSERT_EQ(Caixas().size(), 1);
        EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("Arquivo TXT criado com Sucesso!"))) << Caixas()[0].toStdString();
        EXPECT_EQ(Le(f.ArquivoTexto()).size(), f.CdsDados.RecordCount() * 272);
        EXPECT_EQ(ImportaTextoLista(f.ArquivoTexto(), f.ArquivoLista()), int(c.lidas.size()));
        ClientDataSet lida;
        CarregaLista(lida, f.ArquivoLista());
        EXPECT_EQ(Linhas(lida), c.lidas);
    }

    // Codes and descriptions that the round trip changes but keeps apart.
    GravaBytes(arquivo, xml("<ROW CODIGO=\"100\" DESCRICAO=\"\"/><ROW CODIGO=\"  101  \" DESCRICAO=\"  meio  \"/>"
                            "<ROW CODIGO=\"10&#9;2\" DESCRICAO=\"&#10;\"/><ROW CODIGO=\"103\"/><ROW CODIGO=\"1 0 4\" DESCRICAO=\"x\"/>"));
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.AbreLista();
    ASSERT_EQ(f.CdsDados.RecordCount(), 5);
    caixas.limpa();
    f.BtnGerarTxtClick();
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("Arquivo TXT criado com Sucesso!"))) << Caixas()[0].toStdString();
    EXPECT_EQ(ImportaTextoLista(f.ArquivoTexto(), f.ArquivoLista()), 5);
    ClientDataSet lida;
    CarregaLista(lida, f.ArquivoLista());
    EXPECT_EQ(Linhas(lida), (std::vector<CodigoDescricao>{{QStringLiteral("1 0 4"), QStringLiteral("x")},
                                                         {QStringLiteral("10 2"), QString()},
                                                         {QStringLiteral("100"), QString()},
                                                         {QStringLiteral("101"), QStringLiteral("meio")},
                                                         {QStringLiteral("103"), QString()}}));
}

// A row of the list itself (one another program wrote in the XML form) that holds such a
// character is named when a new row is saved, which is kept.
TEST_F(ListasNaBase, SalvarNamesARowOfTheFileThatHoldsOne)
{
    const QString arquivo = ArquivoListaTce(kListaFonteRecurso);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                           "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                           "<ROW CODIGO=\"100\" DESCRICAO=\"Ordinários\"/><ROW CODIGO=\"101\" DESCRICAO=\"Ω Royalties\"/>"
                           "</ROWDATA></DATAPACKET>";
    GravaBytes(arquivo, xml);
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    f.AbreLista();
    ASSERT_FALSE(f.ListaRecusada());
    ASSERT_EQ(f.CdsDados.RecordCount(), 2);
    f.BtnInserirClick();
    GravaCelula(f.CdsDados, 2, QStringLiteral("CODIGO"), QStringLiteral("102"));
    caixas.limpa();
    EXPECT_FALSE(f.BtnSalvarClick());
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 2 (código \"101\") tem no campo DESCRICAO o caractere \"Ω\"")))
        << Caixas()[0].toStdString();
    EXPECT_EQ(f.CdsDados.State(), DataSetState::Insert);
    EXPECT_EQ(f.CdsDados.FieldByName(QStringLiteral("CODIGO")).AsString(), QStringLiteral("102"));
    EXPECT_EQ(Le(arquivo), xml);
}

// The dialog driven as the user drives it: "Inserir", the code and the description typed into the
// grid, "Salvar". A character the list cannot hold is refused in the same words whatever it is
// (the line, the field, the character), never posted; "&Voltar" and Esc then close the dialog,
// cancelling the row, and the list file stays as it was. A row saved before is never dropped.
TEST_F(ListasNaBase, VoltarAndEscAlwaysCloseAndNeverDropASavedRow)
{
    const QString arquivo = ArquivoListaTce(kListaFonteRecurso);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    GravaListaCom(arquivo, {{QStringLiteral("100"), QStringLiteral("Ordinários")}});
    struct Caso {
        const char *caso;
        QChar caractere;
        bool porEsc;
    };
    const Caso casos[] = {
        {"a character beyond the code page, then Voltar", QChar(0x0151), false},
        {"a character beyond the code page, then Esc", QChar(0x0151), true},
        {"U+0081, then Voltar", QChar(0x0081), false},
        {"U+009D, then Esc", QChar(0x009D), true},
        {"a NUL, then Voltar", QChar(0), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray antes = Le(arquivo);
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        MostraAtiva(f);
        ASSERT_EQ(f.CdsDados.RecordCount(), 1);
        QTest::mouseClick(f.BtnInserir, Qt::LeftButton);
        ASSERT_EQ(f.CdsDados.State(), DataSetState::Insert);
        DigitaNaGrade(f, QStringLiteral("118"));
        TeclaNoFoco(&f, Qt::Key_Tab);
        DigitaNaGrade(f, QStringLiteral("Transfer ") + c.caractere + QStringLiteral(" x"));
        caixas.limpa();
        QTest::mouseClick(f.BtnSalvar, Qt::LeftButton);
        ASSERT_EQ(Caixas().size(), 1);
        const QString codigoDoCaractere = QStringLiteral("U+%1").arg(c.caractere.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 2 (código \"118\") tem no campo DESCRICAO o caractere ")))
            << Caixas()[0].toStdString();
        EXPECT_TRUE(Caixas()[0].contains(codigoDoCaractere)) << Caixas()[0].toStdString();
        EXPECT_TRUE(Caixas()[0].contains(QStringLiteral(", que a lista e o seu arquivo TXT, em Windows-1252, não guardam.")))
            << Caixas()[0].toStdString();
        EXPECT_EQ(f.CdsDados.State(), DataSetState::Insert);
        EXPECT_EQ(Le(arquivo), antes);

        caixas.limpa();
        if (c.porEsc) {
            TeclaNoFoco(&f, Qt::Key_Escape);
            if (f.isVisible())  // the first Esc leaves the cell being typed into
                TeclaNoFoco(&f, Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.BtnVoltar, Qt::LeftButton);
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Le(arquivo), antes);
    }

    // A row saved, then the dialog left: the row is in the file.
    {
        TFrmPesquisaTCE f;
        f.VarLISTA = kListaFonteRecurso;
        MostraAtiva(f);
        QTest::mouseClick(f.BtnInserir, Qt::LeftButton);
        DigitaNaGrade(f, QStringLiteral("119"));
        TeclaNoFoco(&f, Qt::Key_Tab);
        DigitaNaGrade(f, QStringLiteral("Royalties"));
        caixas.limpa();
        QTest::mouseClick(f.BtnSalvar, Qt::LeftButton);
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Dados Gravados com Sucesso!")});
        QTest::mouseClick(f.BtnVoltar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    }
    ClientDataSet lida;
    CarregaLista(lida, arquivo);
    EXPECT_EQ(Linhas(lida), (std::vector<CodigoDescricao>{{QStringLiteral("100"), QStringLiteral("Ordinários")},
                                                         {QStringLiteral("119"), QStringLiteral("Royalties")}}));

    // A change of a row posted in its cell, with a character the list cannot hold: leaving names
    // it, writes nothing and closes.
    const QByteArray salva = Le(arquivo);
    TFrmPesquisaTCE f;
    f.VarLISTA = kListaFonteRecurso;
    MostraAtiva(f);
    GravaCelula(f.CdsDados, 0, QStringLiteral("DESCRICAO"), QStringLiteral("Ordinários Ω"));
    caixas.limpa();
    TeclaNoFoco(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(Caixas().size(), 1);
    EXPECT_TRUE(Caixas()[0].startsWith(QStringLiteral("A linha 1 (código \"100\") tem no campo DESCRICAO o caractere \"Ω\" (U+03A9)")))
        << Caixas()[0].toStdString();
    EXPECT_TRUE(Caixas()[0].contains(QStringLiteral("Nada foi gravado")));
    EXPECT_EQ(Le(arquivo), salva);
}

}  // namespace

namespace {

TEST(ImportaXML, OkSaysWhatBecameOfTheImport)
{
    QTemporaryDir pasta;
    const QString lista = pasta.filePath(QStringLiteral("PRALM_FONTE_RECURSO.XML"));
    const QString boa = pasta.filePath(QStringLiteral("fontes.txt"));
    const QString ruim = pasta.filePath(QStringLiteral("ruim.txt"));
    GravaBytes(boa, cp1252::encode(LinhaTextoLista(QStringLiteral("124"), QStringLiteral("Royalties")) + QStringLiteral("\r\n")));
    GravaBytes(ruim, QByteArray("125                 Com \x81\r\n"));
    const QString utf8 = pasta.filePath(QStringLiteral("utf8.txt"));
    GravaBytes(utf8, (LinhaTextoLista(QStringLiteral("126"), QStringLiteral("Depósitos e Cauções")) + QStringLiteral("\r\n")).toUtf8());
    struct Caso {
        const char *caso;
        QString txt;
        QString xml;
        QString mensagem;  // its beginning
        bool trocada;
    };
    const Caso casos[] = {
        {"no text file", QString(), lista, QStringLiteral("Arquivo TXT não foi encontrado na pasta Escolhida. Verifique!"), false},
        {"no list file", boa, lista + QStringLiteral(".X"),
         QStringLiteral("Arquivo ") + lista + QStringLiteral(".X não foi encontrado na pasta Padrão do Banco de Dados. Verifique!"), false},
        {"a byte of no character", ruim, lista, QStringLiteral("Erro ao fazer a Importação. \rErro: Arquivo "), false},
        {"saved in UTF-8", utf8, lista, QStringLiteral("Erro ao fazer a Importação. \rErro: Arquivo "), false},
        // The edit turns the path into upper case; the file is found all the same.
        {"imported", boa, lista, QStringLiteral("Importação Concluida!"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        GravaListaCom(lista, {{QStringLiteral("100"), QStringLiteral("Antiga")}});
        const QByteArray antes = Le(lista);
        MessengerRoteiro caixas;
        TFrmImportaXML f;
        f.PathTXT = c.txt;
        f.PathXML = c.xml;
        f.show();
        EXPECT_EQ(f.EdCaminho->text(), c.txt.toUpper());
        EXPECT_EQ(f.Importa(), c.trocada);
        ASSERT_EQ(caixas.mostradas().size(), 1u);
        EXPECT_TRUE(caixas.mostradas()[0].texto.startsWith(c.mensagem)) << caixas.mostradas()[0].texto.toStdString();
        EXPECT_EQ(Le(lista) != antes, c.trocada);
    }
    ClientDataSet cds;
    CarregaLista(cds, lista);
    EXPECT_EQ(Linhas(cds), (std::vector<CodigoDescricao>{{QStringLiteral("124"), QStringLiteral("Royalties")}}));
}

}  // namespace
