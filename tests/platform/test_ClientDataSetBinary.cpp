// The binary data packets other programs of the suite save: read by the client dataset beside
// the XML form, and refused, never half read, when damaged.
#include "ClientDataSet.h"
#include "PacoteBinario.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

using namespace pacote;

QStringList Valores(ClientDataSet &ds)
{
    QStringList linhas;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList campos;
        for (int i = 0; i < ds.FieldCount(); ++i)
            campos << (ds.Fields(i).IsNull() ? QStringLiteral("<nulo>") : ds.Fields(i).AsString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

// A list edited after it was read: one row kept, one changed (its original and its new
// version, the code unchanged), one deleted, one inserted, all tied by the change log (or not).
QByteArray ListaEditada(bool comLog = true)
{
    Pacote p;
    p.Campo("CODIGO", 1, ZString | Variavel, Obrigatorio, {Largura(20), Subtipo("FixedChar")});
    p.Campo("DESCRICAO", 1, ZString | Variavel, 0, {Largura(250)});
    p.Registro(Lido, {Texto("100030000"), Texto("Contribui\xe7\xe3o ao RPPS")});
    p.Registro(Original, {Texto("100040000"), Texto("INSS")});
    p.Registro(Lido, {Texto("100050000"), Texto("Exclu\xed" "da")});
    p.Registro(Alterado, {Igual(), Texto("INSS \x96 Servidor")});
    p.Registro(Excluido, {Texto("100050000"), Texto("Exclu\xed" "da")});
    p.Registro(Inserido, {Texto("200040000"), Nulo()});
    if (comLog)
        p.DoPacote(LogAlteracoes({4, 2, Alterado, 5, 3, Excluido, 6, 0, Inserido}));
    return p.Bytes();
}

// The same list in the XML form: the statuses in RowState, a changed row carrying only what
// changed.
QByteArray ListaEditadaXml(bool comLog = true)
{
    return QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                      "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"20\" required=\"true\"/>"
                      "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS>")
           + (comLog ? QByteArray("<PARAMS CHANGE_LOG=\"4 2 8 5 3 2 6 0 4\"/>") : QByteArray("<PARAMS/>"))
           + QByteArray("</METADATA><ROWDATA>"
                        "<ROW CODIGO=\"100030000\" DESCRICAO=\"Contribuição ao RPPS\"/>"
                        "<ROW RowState=\"1\" CODIGO=\"100040000\" DESCRICAO=\"INSS\"/>"
                        "<ROW CODIGO=\"100050000\" DESCRICAO=\"Excluída\"/>"
                        "<ROW RowState=\"8\" DESCRICAO=\"INSS – Servidor\"/>"
                        "<ROW RowState=\"2\" CODIGO=\"100050000\" DESCRICAO=\"Excluída\"/>"
                        "<ROW RowState=\"4\" CODIGO=\"200040000\"/>"
                        "</ROWDATA></DATAPACKET>");
}

// Both forms show the current rows of a packet saved with its changes: no original of a changed
// row, no deleted row.
TEST(DataPacketBinaryTest, BothFormsShowTheSameRowsOfAListWithChanges)
{
    for (const bool comLog : {true, false}) {
        SCOPED_TRACE(comLog ? "with the change log" : "without the change log");
        ClientDataSet binario, xml;
        binario.LoadFromBinary(ListaEditada(comLog));
        xml.LoadFromXml(ListaEditadaXml(comLog));
        EXPECT_EQ(Valores(xml), Valores(binario));
        EXPECT_FALSE(Valores(xml).contains(QStringLiteral("100040000|INSS")));
        EXPECT_TRUE(xml.Fields(0).Def().fixed);
    }
    ClientDataSet xml;
    xml.LoadFromXml(ListaEditadaXml());
    EXPECT_EQ(Valores(xml), (QStringList{QStringLiteral("100030000|Contribuição ao RPPS"), QStringLiteral("100040000|INSS – Servidor"),
                                         QStringLiteral("200040000|<nulo>")}));
}

// An XML file cut short or not well formed is refused in Portuguese, saying where.
TEST(DataPacketBinaryTest, ABrokenXmlFileIsRefusedSayingWhatIsWrong)
{
    const QByteArray boa = ListaEditadaXml();
    const QByteArray entidades = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                 "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                 "<!ENTITY e \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                                 "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA><ROW X=\"&e;\"/>"
                                 "</ROWDATA></DATAPACKET>";
    const std::pair<const char *, QByteArray> casos[] = {
        {"cut short", boa.left(boa.size() / 2)},
        {"an element left open", QByteArray("<?xml version=\"1.0\"?><DATAPACKET><ROWDATA></DATAPACKET>")},
        {"entities that expand without end", entidades},
    };
    for (const auto &[caso, bytes] : casos) {
        SCOPED_TRACE(caso);
        ClientDataSet ds;
        try {
            ds.LoadFromXml(bytes);
            ADD_FAILURE() << "read";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(QRegularExpression(QStringLiteral("^Pacote de dados XML inválido: o (arquivo termina no meio do XML|XML está malformado) "
                                                                                "\\(?(na )?linha \\d+, coluna \\d+"))))
                << e.what();
        }
        EXPECT_FALSE(ds.Active());
    }
}

TEST(DataPacketBinaryTest, ReadsAListSavedInTheBinaryForm)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("PRALM_EXTRA_ORC.XML"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ListaEditada());
    f.close();

    ClientDataSet ds;
    ds.LoadFromFile(arquivo);
    ASSERT_TRUE(ds.Active());
    ASSERT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.Fields(0).FieldName(), QStringLiteral("CODIGO"));
    EXPECT_EQ(ds.Fields(0).DataType(), DataSetFieldType::String);
    EXPECT_EQ(ds.Fields(0).Size(), 20);
    EXPECT_TRUE(ds.Fields(0).Required());
    // A varying text marked FixedChar is of fixed length.
    EXPECT_TRUE(ds.Fields(0).Def().fixed);
    EXPECT_EQ(ds.Fields(1).Size(), 250);
    EXPECT_FALSE(ds.Fields(1).Required());
    EXPECT_FALSE(ds.Fields(1).Def().fixed);
    // The current rows in the packet's order; texts in the Windows code page.
    EXPECT_EQ(Valores(ds), (QStringList{QStringLiteral("100030000|Contribuição ao RPPS"), QStringLiteral("100040000|INSS – Servidor"),
                                        QStringLiteral("200040000|<nulo>")}));
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Saved again, it is written in the XML form and reads back the same.
    ds.SaveToFile(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<?xml"));
    f.close();
    ClientDataSet xml;
    xml.LoadFromFile(arquivo);
    EXPECT_EQ(Valores(xml), Valores(ds));
    EXPECT_EQ(xml.Fields(0).Size(), 20);
}

// Dates count days from 1 January of the year 1, that day being 1: 30 December 1899 is day
// 693594. Times and time stamps count milliseconds.
constexpr qint64 kDia18991230 = 693594;
constexpr qint64 kMsDia = 86400000;

// A field of every kind the reader takes, a row of values and a row of NULLs.
QByteArray TodosOsTipos()
{
    const qint64 dia20240229 = kDia18991230 + QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29));
    Pacote p;
    p.Campo("I2", 2, Int).Campo("I4", 4, Int).Campo("I8", 8, Int).Campo("U4", 4, UInt).Campo("SIM", 2, Bool);
    p.Campo("R8", 8, Float).Campo("MOEDA", 8, Float, 0, {Subtipo("Money")});
    p.Campo("DIA", 4, Date).Campo("HORA", 4, Time).Campo("MOMENTO", 8, TimeStamp);
    p.Campo("NOTAS", 4, Bytes | Variavel, 0, {Subtipo("Text")}).Campo("BYTES", 4, Bytes | Variavel, 0, {Subtipo("Binary")});
    p.Campo("FIXO", 6, ZString).Campo("LARGO", 2, Unicode | Variavel, 0, {Largura(20)});
    p.Registro(Inserido, {Inteiro(-32768, 2), Inteiro(2147483647, 4), Inteiro(-9007199254740993LL, 8), Inteiro(4000000000LL, 4),
                          Inteiro(1, 2), Real(0.1 + 0.2), Real(-98765.43), Inteiro(dia20240229, 4), Inteiro(86399999, 4),
                          Real(double(kDia18991230 * kMsDia + 3723004)), Texto("linha 1\r\nlinha 2", 4),
                          Texto(QByteArray("\x00\x01\xff", 3), 4), {Valor::Dado, QByteArray("ABC\0\0\0", 6)},
                          Texto(QByteArray("J\0o\0\xe3\0o\0", 8), 2)});
    p.Registro(Inserido, std::vector<Valor>(14, Nulo()));
    return p.Bytes();
}

TEST(DataPacketBinaryTest, ReadsTheSimpleTypes)
{
    ClientDataSet ds;
    ds.LoadFromBinary(TodosOsTipos());
    const std::vector<std::pair<DataSetFieldType, QVariant>> esperados = {
        {DataSetFieldType::SmallInt, -32768},
        {DataSetFieldType::Integer, 2147483647},
        {DataSetFieldType::LargeInt, QVariant::fromValue<qlonglong>(-9007199254740993LL)},
        {DataSetFieldType::LargeInt, QVariant::fromValue<qlonglong>(4000000000LL)},  // wider, to be written back whole
        {DataSetFieldType::Boolean, true},
        {DataSetFieldType::Float, 0.1 + 0.2},
        {DataSetFieldType::Currency, -98765.43},
        {DataSetFieldType::Date, QDate(2024, 2, 29)},
        {DataSetFieldType::Time, QTime(23, 59, 59, 999)},
        {DataSetFieldType::DateTime, QDateTime(QDate(1899, 12, 30), QTime(1, 2, 3, 4))},
        {DataSetFieldType::Memo, QStringLiteral("linha 1\r\nlinha 2")},
        {DataSetFieldType::Blob, QByteArray("\x00\x01\xff", 3)},
        {DataSetFieldType::String, QStringLiteral("ABC")},
        {DataSetFieldType::String, QStringLiteral("João")},
    };
    ASSERT_EQ(ds.FieldCount(), int(esperados.size()));
    ASSERT_EQ(ds.RecordCount(), 2);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        SCOPED_TRACE(ds.Fields(i).FieldName().toStdString());
        EXPECT_EQ(ds.Fields(i).DataType(), esperados[size_t(i)].first);
        EXPECT_EQ(ds.Fields(i).Value(), esperados[size_t(i)].second);
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FIXO")).Size(), 6);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("LARGO")).Size(), 10);  // the width counts bytes of two-byte characters
    ds.Next();
    for (int i = 0; i < ds.FieldCount(); ++i)
        EXPECT_TRUE(ds.Fields(i).IsNull()) << ds.Fields(i).FieldName().toStdString();
}

// Another program's packet with layouts this system does not choose for itself: a one-byte and
// unsigned integers, a four-byte boolean, a wide varying text with a one-byte length, a varying
// text marked fixed, attributes beyond "required", a property of the packet. Written back after
// an edit, its header and descriptions are byte for byte what they were, the values in them.
TEST(DataPacketBinaryTest, AnotherProgramsPacketIsWrittenBackWithItsLayouts)
{
    Pacote p;
    p.Campo("I1", 1, Int).Campo("U1", 1, UInt).Campo("U2", 2, UInt).Campo("U4", 4, UInt).Campo("B4", 4, Bool);
    p.Campo("NOME", 1, Unicode | Variavel, 7, {Largura(40)});
    p.Campo("CODIGO", 1, ZString | Variavel, 0, {Largura(20), Subtipo("FixedChar")});
    p.Campo("FIXO", 8, Unicode);
    p.DoPacote({"DATASET_DELTA", 4, UInt, LittleEndian(1, 4)});
    p.Registro(Lido, {Inteiro(-128, 1), Inteiro(255, 1), Inteiro(65535, 2), Inteiro(4294967295LL, 4), Inteiro(1, 4),
                      Texto(QByteArray("J\0o\0\xe3\0o\0", 8)), Texto("100030000"), {Valor::Dado, QByteArray("A\0\xe7\0\0\0\0\0", 8)}});
    const QByteArray original = p.Bytes();
    const int inicio = quint8(original[22]) | (quint8(original[23]) << 8);

    ClientDataSet ds;
    ds.LoadFromBinary(original);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).Size(), 20);
    ds.Append();
    ds.FieldByName(QStringLiteral("I1")).SetAsInteger(127);
    ds.FieldByName(QStringLiteral("U4")).SetAsInteger(0);
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ωmega ő"));
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("200040000"));
    ds.FieldByName(QStringLiteral("FIXO")).SetAsString(QStringLiteral("ção"));
    ds.Post();
    const QByteArray escrito = ds.SaveToBinary();
    ASSERT_GE(escrito.size(), inicio);
    // The header but its record count, then the descriptions.
    EXPECT_EQ(escrito.left(14).toHex(' '), original.left(14).toHex(' '));
    EXPECT_EQ(escrito.mid(18, inicio - 18).toHex(' '), original.mid(18, inicio - 18).toHex(' '));

    ClientDataSet lido;
    lido.LoadFromBinary(escrito);
    EXPECT_EQ(Valores(lido), (QStringList{QStringLiteral("-128|255|65535|4294967295|True|João|100030000|Aç"),
                                          QStringLiteral("127|<nulo>|<nulo>|0|<nulo>|Ωmega ő|200040000|ção")}));

    // A value the field's bytes cannot hold is refused, naming it.
    const std::pair<const char *, qint64> foraDoLimite[] = {{"I1", 128}, {"U1", -1}, {"U2", 65536}};
    for (const auto &[campo, valor] : foraDoLimite) {
        SCOPED_TRACE(campo);
        ClientDataSet outro;
        outro.LoadFromBinary(original);
        outro.Edit();
        outro.FieldByName(QLatin1String(campo)).SetAsInteger(valor);
        outro.Post();
        try {
            outro.SaveToBinary();
            ADD_FAILURE() << "written";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("o valor do campo '%1' no registro 1 %2 não cabe em").arg(QLatin1String(campo)).arg(valor)))
                << e.what();
        }
    }
}

// A text longer than its field's width is refused in either form, and the dataset stays shut.
TEST(DataPacketBinaryTest, ATextWiderThanItsFieldIsRefused)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                           "<ROW CODIGO=\"100\"/><ROW CODIGO=\""
                           + QByteArray(5000, '9') + "\"/></ROWDATA></DATAPACKET>";
    ClientDataSet ds;
    try {
        ds.LoadFromXml(xml);
        ADD_FAILURE() << "read";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pacote de dados XML inválido: o valor do campo 'CODIGO' no registro 2 tem 5000 "
                                              "caracteres e o campo admite no máximo 20"));
    }
    EXPECT_FALSE(ds.Active());

    Pacote p;
    p.Campo("CODIGO", 1, ZString | Variavel, 0, {Largura(3)});
    p.Registro(Inserido, {Texto("1234")});
    EXPECT_THROW(ds.LoadFromBinary(p.Bytes()), DataSetError);
    EXPECT_FALSE(ds.Active());
}

// A packet saved with a change pending, whose third record (the change of the second, an
// original) holds a bad description: in either form the refusal names the record as it stands in
// the file, the third, and what is wrong with it, in the same words.
TEST(DataPacketBinaryTest, BothFormsNameTheRecordOfTheFileAndTheByte)
{
    const auto binario = [](const QByteArray &descricao) {
        Pacote p;
        p.Campo("CODIGO", 1, ZString | Variavel, 0, {Largura(20)});
        p.Campo("DESCRICAO", 1, ZString | Variavel, 0, {Largura(250)});
        p.Registro(Lido, {Texto("100"), Texto("Ordin\xe1rios")});
        p.Registro(Original, {Texto("101"), Texto("Antiga")});
        p.Registro(Alterado, {Igual(), Texto(descricao)});
        p.DoPacote(LogAlteracoes({3, 2, Alterado}));
        return p.Bytes();
    };
    const auto xml = [](const QByteArray &descricao) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                          "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/></FIELDS>"
                          "<PARAMS CHANGE_LOG=\"3 2 8\"/></METADATA><ROWDATA>"
                          "<ROW CODIGO=\"100\" DESCRICAO=\"Ordinários\"/><ROW RowState=\"1\" CODIGO=\"101\" DESCRICAO=\"Antiga\"/>"
                          "<ROW RowState=\"8\" DESCRICAO=\"")
               + descricao + "\"/></ROWDATA></DATAPACKET>";
    };
    const auto recusa = [](const std::function<void(ClientDataSet &)> &le) {
        ClientDataSet ds;
        try {
            le(ds);
        } catch (const DataSetError &e) {
            EXPECT_FALSE(ds.Active());
            return e.message().toStdString();
        }
        return std::string("lido");
    };
    struct Caso {
        const char *caso;
        QByteArray binaria;  // the description in the binary form; empty: the case is of the XML form only
        QByteArray emXml;    // in the XML form
        QString motivo;      // after "Pacote de dados ... inválido: "
    };
    const Caso casos[] = {
        {"a byte Windows-1252 leaves without a character", "1.1.2.\x81" "5", "1.1.2.\xC2\x81" "5",
         QStringLiteral("valor do campo 'DESCRICAO' no registro 3: o byte 0x81 não é um caractere Windows-1252 (ANSI)")},
        {"the same, as a reference", {}, "1.1.2.&#x81;5",
         QStringLiteral("valor do campo 'DESCRICAO' no registro 3: o byte 0x81 não é um caractere Windows-1252 (ANSI)")},
        {"a text wider than its field", QByteArray(251, 'x'), QByteArray(251, 'x'),
         QStringLiteral("o valor do campo 'DESCRICAO' no registro 3 tem 251 caracteres e o campo admite no máximo 250")},
        {"a control byte", {}, "Royalties\x01 parte",
         QStringLiteral("valor do campo 'DESCRICAO' no registro 3: o caractere de controle 0x01, que o XML não admite (linha 1, coluna 387)")},
        {"a NUL", {}, QByteArray("Royalties\0 parte", 16),
         QStringLiteral("valor do campo 'DESCRICAO' no registro 3: o caractere de controle 0x00, que o XML não admite (linha 1, coluna 387)")},
        {"a control character as a reference", {}, "Royalties&#x1F; parte",
         QStringLiteral("valor do campo 'DESCRICAO' no registro 3: o caractere de controle 0x1F, que o XML não admite (linha 1, coluna 387)")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(recusa([&](ClientDataSet &ds) { ds.LoadFromXml(xml(c.emXml)); }), (QStringLiteral("Pacote de dados XML inválido: ") + c.motivo).toStdString());
        if (!c.binaria.isEmpty()) {
            EXPECT_EQ(recusa([&](ClientDataSet &ds) { ds.LoadFromBinary(binario(c.binaria)); }),
                      (QStringLiteral("Pacote de dados binário inválido: ") + c.motivo).toStdString());
        }
    }
    // A value that is not of its field's type, named the same way.
    EXPECT_EQ(recusa([&](ClientDataSet &ds) {
                  ds.LoadFromXml("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ORDEM\" "
                                 "fieldtype=\"i4\"/></FIELDS><PARAMS CHANGE_LOG=\"3 2 8\"/></METADATA><ROWDATA><ROW ORDEM=\"1\"/>"
                                 "<ROW RowState=\"1\" ORDEM=\"2\"/><ROW RowState=\"8\" ORDEM=\"dois\"/></ROWDATA></DATAPACKET>");
              }),
              QStringLiteral("Pacote de dados XML inválido: valor do campo 'ORDEM' no registro 3: \"dois\"").toStdString());
    // A control byte outside a record is named with the place it is in.
    EXPECT_EQ(recusa([&](ClientDataSet &ds) { ds.LoadFromXml(QByteArray("<?xml version=\"1.0\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n  <METADATA><FIELDS>"
                                                                         "<FIELD attrname=\"C\x02\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>")); }),
              QStringLiteral("Pacote de dados XML inválido: o caractere de controle 0x02, que o XML não admite, na linha 3, coluna 39").toStdString());
}

// Read wrong, these would lose rows or characters without a word: refused, saying which record,
// field and byte.
struct PacoteRuim {
    std::string caso;
    QByteArray bytes;
    QString motivo;  // what the message says, when the case checks it
};

TEST(DataPacketBinaryTest, MalformedPacketsAreRefused)
{
    const QByteArray boa = ListaEditada();
    auto comCampo = [](quint16 tamanho, quint16 tipo) {
        Pacote p;
        p.Campo("X", tamanho, tipo);
        return p.Bytes();
    };
    auto comRegistros = [](const std::vector<std::pair<quint8, Valor>> &registros, const std::vector<quint32> &log = {}) {
        Pacote p;
        p.Campo("X", 1, ZString | Variavel, 0, {Largura(10)});
        for (const auto &[situacao, valor] : registros)
            p.Registro(situacao, {valor});
        if (!log.empty())
            p.DoPacote(LogAlteracoes(log));
        return p.Bytes();
    };
    QByteArray semDescricao = boa;
    semDescricao[18] = 2;  // the flags: no field descriptions
    QByteArray deslocamentoErrado = boa;
    deslocamentoErrado[22] = char(deslocamentoErrado[22] + 1);
    QByteArray registrosDemais = boa;
    registrosDemais[14] = 7;
    QByteArray registrosNegativos = boa;
    registrosNegativos[17] = char(0x80);

    QByteArray situacaoIndefinida = boa;
    // The third record, read as it is (status 0), made 0xFF: its bits 0x10 and 0x80 mean nothing.
    const qsizetype terceiro = boa.indexOf(QByteArray("\x00\x00\x09" "100050000", 12));
    ASSERT_GT(terceiro, 0);
    situacaoIndefinida[terceiro] = char(0xFF);

    QByteArray bitsIndefinidos = boa;
    bitsIndefinidos[18] = 7;  // 4 means nothing there
    QByteArray versaoDesconhecida = boa;
    versaoDesconhecida[4] = 3;
    QByteArray versaoZero = boa;
    versaoZero[4] = 0;

    std::vector<PacoteRuim> casos = {
        {"signature only", boa.left(4)},
        {"header flags with a bit the format does not define", bitsIndefinidos,
         QStringLiteral("a palavra da posição 18 do cabeçalho é 7, com bits que o formato não define")},
        {"a packet version no program writes", versaoDesconhecida, QStringLiteral("a versão do pacote é 3")},
        {"version 0", versaoZero, QStringLiteral("a versão do pacote é 0")},
        {"a control byte in a field name", [] { Pacote p; p.Campo("CODIGO", 4, Int).Campo("CO\x01" "DIGO", 4, Int); return p.Bytes(); }(),
         QStringLiteral("o nome do campo 2 tem o caractere de controle 0x01")},
        {"a date after the year 9999", [] {
             Pacote p;
             p.Campo("DIA", 4, Date);
             p.Registro(Lido, {Inteiro(3652059, 4)});  // 31/12/9999
             p.Registro(Lido, {Inteiro(3652060, 4)});
             return p.Bytes();
         }(), QStringLiteral("valor do campo 'DIA' no registro 2: data depois do ano 9999")},
        {"header cut", boa.left(20)},
        {"field descriptions cut", boa.left(40)},
        {"last record cut", boa.left(boa.size() - 1)},
        {"bytes after the last record", boa + QByteArray("\0", 1)},
        {"no field descriptions", semDescricao, QStringLiteral("a palavra da posição 18 do cabeçalho é 2, sem o bit 1")},
        {"a status with bits the format does not define", situacaoIndefinida,
         QStringLiteral("Pacote de dados binário inválido: o registro 3 tem a situação 255 (0xFF), com bits que o formato não define")},
        {"records not where the header says", deslocamentoErrado},
        {"more records than the file holds", registrosDemais},
        {"a negative number of records", registrosNegativos},
        {"BCD field", comCampo(34, Bcd)},
        {"array field", comCampo(4, Int | Vetor)},
        {"integer of three bytes", comCampo(3, Int)},
        {"length of three bytes", comCampo(3, ZString | Variavel)},
        {"fixed text of no bytes", comCampo(0, ZString)},
        {"unknown kind", comCampo(4, 33)},
        {"nameless field", [] { Pacote p; p.Campo("", 4, Int); return p.Bytes(); }()},
        {"field twice", [] { Pacote p; p.Campo("X", 4, Int).Campo("x", 4, Int); return p.Bytes(); }()},
        {"text longer than the file", comRegistros({{Inserido, {Valor::Dado, QByteArray("\xff" "abc", 4)}}})},
        {"unchanged value without an original", comRegistros({{Alterado, Igual()}})},
        {"change replacing a later record", comRegistros({{Alterado, Igual()}, {Original, Texto("a")}}, {1, 2, Alterado})},
        // Taken as its own replacement, the record would be dropped as superseded.
        {"change replacing itself", comRegistros({{Original, Texto("a")}, {Alterado, Texto("b")}}, {2, 2, Alterado})},
        {"change log naming no record", comRegistros({{Inserido, Texto("a")}}, {2, 0, Inserido})},
        {"change log of loose numbers", [] {
             Pacote p;
             p.Campo("X", 4, Int);
             p.DoPacote({"CHANGE_LOG", 4, quint16(UInt | Vetor), LittleEndian(2, 4) + LittleEndian(1, 4) + LittleEndian(0, 4)});
             return p.Bytes();
         }()},
    };
    // The five bytes Windows-1252 leaves without a character, in a code ("1.1.2.05" with its "0"
    // made that byte), as the payroll import refuses them.
    for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        casos.push_back({"byte " + std::to_string(quint8(byte)) + " in a text",
                         comRegistros({{Lido, Texto("1.1.2.05")}, {Lido, Texto(QByteArray("1.1.2.") + byte + '5')}}),
                         QStringLiteral("Pacote de dados binário inválido: valor do campo 'X' no registro 2: o byte 0x%1 não é um "
                                        "caractere Windows-1252 (ANSI)")
                             .arg(QString::number(quint8(byte), 16).toUpper())});
    }
    for (const PacoteRuim &c : casos) {
        SCOPED_TRACE(c.caso);
        ClientDataSet ds;
        try {
            ds.LoadFromBinary(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(c.motivo)) << e.what();
        }
        EXPECT_FALSE(ds.Active());
    }
}

// A change log that says otherwise than the records it ties: read, a row would be dropped (taken
// for the original of a change) or shown twice. Refused in either form, naming the record.
TEST(DataPacketBinaryTest, AChangeLogThatContradictsItsRecordsIsRefusedNamingTheRecord)
{
    struct Caso {
        const char *caso;
        std::vector<std::pair<quint8, QByteArray>> registros;
        std::vector<quint32> log;
        QString motivo;
    };
    const Caso casos[] = {
        {"two rows as read, the log saying the second changed the first", {{Lido, "1 a"}, {Lido, "2 b"}}, {2, 1, Alterado},
         QStringLiteral("o registro de alterações diz que o registro 2 tem a situação 8 e ele tem a situação 0")},
        {"a change the log calls an insertion", {{Original, "a"}, {Alterado, "b"}}, {2, 1, Inserido},
         QStringLiteral("o registro de alterações diz que o registro 2 tem a situação 4 e ele tem a situação 8")},
        {"a change of a row as read", {{Lido, "a"}, {Alterado, "b"}}, {2, 1, Alterado},
         QStringLiteral("o registro 2 substitui o registro 1, que tem a situação 0")},
        {"a change of a deleted row", {{Excluido, "a"}, {Alterado, "b"}}, {1, 0, Excluido, 2, 1, Alterado},
         QStringLiteral("o registro 2 substitui o registro 1, que tem a situação 2")},
        {"one original changed twice", {{Original, "a"}, {Alterado, "b"}, {Alterado, "c"}}, {2, 1, Alterado, 3, 1, Alterado},
         QStringLiteral("os registros 2 e 3 substituem o mesmo registro 1")},
        {"a record twice in the log", {{Inserido, "a"}}, {1, 0, Inserido, 1, 0, Inserido},
         QStringLiteral("o registro 1 aparece duas vezes no registro de alterações")},
        {"an original whose change the log lacks", {{Original, "a"}, {Inserido, "b"}}, {2, 0, Inserido},
         QStringLiteral("o registro 1 é o original de uma alteração que o registro de alterações não traz")},
        {"a change the log lacks", {{Lido, "a"}, {Inserido, "b"}}, {},
         QStringLiteral("o registro 2 tem a situação 4 e o registro de alterações não o traz")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        Pacote p;
        p.Campo("X", 1, ZString | Variavel, 0, {Largura(10)});
        QByteArray linhas;
        for (const auto &[situacao, texto] : c.registros) {
            p.Registro(situacao, {Texto(texto)});
            linhas += "<ROW" + (situacao ? " RowState=\"" + QByteArray::number(situacao) + '"' : QByteArray()) + " X=\"" + texto + "\"/>";
        }
        p.DoPacote(LogAlteracoes(c.log));
        QStringList triplas;
        for (const quint32 n : c.log)
            triplas << QString::number(n);
        const QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                               "<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS CHANGE_LOG=\""
                               + triplas.join(QLatin1Char(' ')).toLatin1() + "\"/></METADATA><ROWDATA>" + linhas
                               + "</ROWDATA></DATAPACKET>";
        for (const bool binaria : {true, false}) {
            SCOPED_TRACE(binaria ? "binary" : "XML");
            ClientDataSet ds;
            try {
                if (binaria)
                    ds.LoadFromBinary(p.Bytes());
                else
                    ds.LoadFromXml(xml);
                ADD_FAILURE() << "read, " << ds.RecordCount() << " rows";
            } catch (const DataSetError &e) {
                EXPECT_TRUE(e.message().contains(c.motivo)) << e.what();
            }
            EXPECT_FALSE(ds.Active());
        }
    }
}

// Damaged copies of good packets, cut short or with bytes changed, added or removed: each is
// read whole, within its fields' widths, or refused with DataSetError, never anything else.
TEST(DataPacketBinaryTest, DamagedPacketsAreReadWholeOrRefused)
{
    const QByteArray boas[] = {ListaEditada(), TodosOsTipos()};
    for (const QByteArray &boa : boas) {
        for (qsizetype n = 0; n < boa.size(); ++n) {
            ClientDataSet ds;
            EXPECT_THROW(ds.LoadFromBinary(boa.left(n)), DataSetError) << n;
        }
    }

    std::mt19937 sorte(20261212);
    auto ate = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(sorte)); };
    int lidos = 0;
    for (int rodada = 0; rodada < 20000; ++rodada) {
        QByteArray bytes = boas[rodada % 2];
        for (int golpes = 1 + int(ate(4)); golpes > 0 && bytes.size() > 4; --golpes) {
            const qsizetype onde = 4 + ate(bytes.size() - 4);  // the signature kept, or it is no binary packet
            switch (ate(4)) {
            case 0: bytes[onde] = char(ate(256)); break;
            case 1: bytes[onde] = char(bytes[onde] ^ (1 << ate(8))); break;
            case 2: bytes.insert(onde, char(ate(256))); break;
            default: bytes.remove(onde, 1 + ate(8)); break;
            }
        }
        ClientDataSet ds;
        try {
            ds.LoadFromBinary(bytes);
        } catch (const DataSetError &) {
            ASSERT_FALSE(ds.Active());
            continue;
        }
        ++lidos;
        ASSERT_TRUE(ds.Active());
        for (ds.First(); !ds.Eof(); ds.Next()) {
            for (int i = 0; i < ds.FieldCount(); ++i) {
                const DataSetField &f = ds.Fields(i);
                if (f.DataType() == DataSetFieldType::String && f.Size() > 0) {
                    ASSERT_LE(f.AsString().size(), f.Size());
                }
            }
        }
    }
    EXPECT_GT(lidos, 0);  // some damage leaves a readable packet: the check above saw rows
}

}  // namespace
