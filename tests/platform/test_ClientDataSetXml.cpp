// The XML data-packet files of the client dataset.
#include "ClientDataSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <utility>
#include <vector>

namespace {

// Adds one definition for each field type in the same order as the `tricky` list below. The order
// matters because appendRow matches values to fields by position, not by name.
void defineEveryType(ClientDataSet &ds)
{
    ds.FieldDefs().Add(QStringLiteral("TEXTO"), DataSetFieldType::String, 40, true);
    ds.FieldDefs().Add(QStringLiteral("I4"), DataSetFieldType::Integer);
    ds.FieldDefs().Add(QStringLiteral("I2"), DataSetFieldType::SmallInt);
    ds.FieldDefs().Add(QStringLiteral("I8"), DataSetFieldType::LargeInt);
    ds.FieldDefs().Add(QStringLiteral("R8"), DataSetFieldType::Float);
    ds.FieldDefs().Add(QStringLiteral("MOEDA"), DataSetFieldType::Currency);
    // Add returns a reference to the stored definition, so the scale is set on it afterwards. The
    // round trip then checks that both the size 15 and the scale 2 come back from the file.
    DataSetFieldDef &bcd = ds.FieldDefs().Add(QStringLiteral("DECIMAL"), DataSetFieldType::BCD, 15);
    bcd.scale = 2;
    ds.FieldDefs().Add(QStringLiteral("DIA"), DataSetFieldType::Date);
    ds.FieldDefs().Add(QStringLiteral("HORA"), DataSetFieldType::Time);
    ds.FieldDefs().Add(QStringLiteral("MOMENTO"), DataSetFieldType::DateTime);
    ds.FieldDefs().Add(QStringLiteral("SIM"), DataSetFieldType::Boolean);
    ds.FieldDefs().Add(QStringLiteral("NOTAS"), DataSetFieldType::Memo);
    ds.FieldDefs().Add(QStringLiteral("BYTES"), DataSetFieldType::Blob);
}

// Fills one new row from a list of values and commits it. A list shorter than the field count
// leaves the remaining fields unset, and the tests use that to get NULLs: `{2}` becomes `<ROW
// SEQ="2"/>` and `{}` becomes a row with no attributes.
void appendRow(ClientDataSet &ds, const QVariantList &values)
{
    ds.Append();
    // Index i of the list goes to field i.
    for (int i = 0; i < values.size(); ++i)
        ds.Fields(i).SetValue(values[i]);
    // Post commits the row, so the next Append and any save start from a posted state.
    ds.Post();
}

TEST(DataPacketXmlTest, AFileWrittenByTheDataSetReadsBackExactly)
{
    // The temporary folder and the packet written into it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    // One value per field, in field order. It covers the five XML special characters plus an
    // apostrophe, the 32-bit maximum and the 16-bit minimum, and 2^53+1, which a double cannot
    // hold. It also has 0.1+0.2, which is not exactly 0.3 and so needs full precision, a leap day,
    // and times with milliseconds. The memo carries CR LF and a tab, and the bytes start with a
    // NUL, which is why their length of 7 is given.
    const QVariantList tricky = {
        QStringLiteral("Ação, \"aspas\" & <sinais> d'água"),
        2147483647,
        -32768,
        QVariant::fromValue<qlonglong>(9007199254740993LL),
        0.1 + 0.2,
        1234.5678,
        -98765.43,
        QDate(2024, 2, 29),
        QTime(23, 59, 58, 123),
        QDateTime(QDate(1999, 12, 31), QTime(8, 5, 3, 7)),
        true,
        QStringLiteral("linha 1\r\nlinha 2\n\tfim; vírgula, ponto."),
        QByteArray("\x00\x01\xff bin", 7),
    };
    ClientDataSet ds;
    defineEveryType(ds);
    ds.CreateDataSet();
    appendRow(ds, tricky);
    // Only 12 values for 13 fields, so BYTES stays NULL. Whatever the dataset reports for these
    // empty texts and zeros, the reloaded copy must report the same.
    appendRow(ds, {QStringLiteral(""), 0, 0, 0, 0.0, 0.0, 0.0, QVariant(), QVariant(), QVariant(), false,
                   QStringLiteral("")});  // empty texts, zeros, NULLs
    // The third row sets only TEXTO; the other twelve fields stay NULL.
    appendRow(ds, {QStringLiteral("só o texto")});
    ds.SaveToFile(path);

    ClientDataSet back;
    back.LoadFromFile(path);
    // A successful load leaves the dataset active, and this is checked before the field
    // definitions are indexed.
    ASSERT_TRUE(back.Active());
    ASSERT_EQ(back.FieldDefs().Count(), ds.FieldDefs().Count());
    // Definitions are compared pairwise in order, so a reordered or renamed field fails here
    // before any value is read.
    for (int i = 0; i < ds.FieldDefs().Count(); ++i) {
        const DataSetFieldDef &a = ds.FieldDefs()[i], &b = back.FieldDefs()[i];
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.size, a.size);
        EXPECT_EQ(b.scale, a.scale);
        EXPECT_EQ(b.required, a.required);
    }
    // The row count must survive, with NULL-only rows not dropped.
    ASSERT_EQ(back.RecordCount(), 3);
    ds.First();
    back.First();
    // Both cursors start at the first row and move together, so rows are also checked to come back
    // in the order they were appended.
    for (int row = 0; row < 3; ++row, ds.Next(), back.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            SCOPED_TRACE("row " + std::to_string(row) + " field " + ds.Fields(i).FieldName().toStdString());
            // NULL-ness is compared on its own as well as through the value.
            EXPECT_EQ(back.Fields(i).IsNull(), ds.Fields(i).IsNull());
            EXPECT_EQ(back.Fields(i).Value(), ds.Fields(i).Value());
        }
    }
}

// Pins the exact bytes of a small packet: no whitespace between elements and a single newline
// after the closing tag.
TEST(DataPacketXmlTest, PacketFollowsTheDataPacketLayout)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("SEQ"), DataSetFieldType::Integer);
    ds.FieldDefs().Add(QStringLiteral("STATUS"), DataSetFieldType::String, 11);
    ds.FieldDefs().Add(QStringLiteral("VALOR"), DataSetFieldType::Currency);
    ds.FieldDefs().Add(QStringLiteral("DATA"), DataSetFieldType::Date);
    ds.FieldDefs().Add(QStringLiteral("MOMENTO"), DataSetFieldType::DateTime);
    ds.FieldDefs().Add(QStringLiteral("OK"), DataSetFieldType::Boolean);
    ds.FieldDefs().Add(QStringLiteral("LINHA"), DataSetFieldType::Memo);
    ds.CreateDataSet();
    // The DateTime value shows the date-time layout: 2024-01-31 14:30:05.000 is written as
    // `20240131T14:30:05000`, with the three millisecond digits right after the seconds.
    appendRow(ds, {1, QStringLiteral("ERRO"), 10.5, QDate(2024, 1, 31), QDateTime(QDate(2024, 1, 31), QTime(14, 30, 5)),
                   true, QStringLiteral("a\r\nb")});
    // A row with only SEQ set: fields left NULL get no attribute at all in ROW.
    appendRow(ds, {2});

    // Currency goes out as r8 with SUBTYPE Money and Memo as bin.hex with SUBTYPE Text. Only the
    // string field gets a WIDTH. The memo's CR LF appears as `&#13;&#10;`, and the boolean as
    // `TRUE`.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"STATUS\" fieldtype=\"string\" WIDTH=\"11\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"MOMENTO\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"OK\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"LINHA\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW SEQ=\"1\" STATUS=\"ERRO\" VALOR=\"10.5\" DATA=\"20240131\" MOMENTO=\"20240131T14:30:05000\" OK=\"TRUE\" "
        "LINHA=\"a&#13;&#10;b\"/>"
        "<ROW SEQ=\"2\"/>"
        "</ROWDATA></DATAPACKET>\n";
    // SaveToXml returns the packet in memory, so the comparison is byte for byte with no file
    // involved.
    EXPECT_EQ(ds.SaveToXml(), expected);
}

// The packet is written without QXmlStreamWriter (which escapes a value a character at a time)
// but must come out as that writer writes it: Qt's own writer, given the same elements and the
// same values, is the reference, over the characters escaping and UTF-8 can get wrong.
TEST(DataPacketXmlTest, ThePacketIsWhatQtsXmlWriterWrites)
{
    // Values chosen for escaping and UTF-8. They include a null QString, markup characters, each
    // whitespace control character, non-ASCII letters and typographic marks, and no-break space
    // and the Unicode line and paragraph separators. Emoji need surrogate pairs, and the last
    // value has 302 characters, within TEXTO's width of 400.
    const QString valores[] = {
        QString(),
        QStringLiteral("simples"),
        QStringLiteral("<a href=\"x\">&amp; 'y' > z</a>"),
        QStringLiteral("tab\tCR\rLF\nCRLF\r\n fim"),
        QString::fromUtf8("Ação São João — “aspas” € ½ ÿ"),
        QString::fromUtf8("sem quebra\u00a0NEL\u0085LS\u2028PS\u2029fim"),
        QString::fromUtf8("emoji 😀 e 𝄞 juntos😀"),
        QString::fromUtf8("ç") + QString(300, QChar(u'x')) + QStringLiteral("&"),
    };
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("TEXTO"), DataSetFieldType::String, 400);
    // A non-ASCII field name, so names must be encoded the same way as values.
    ds.FieldDefs().Add(QString::fromUtf8("DESCRIÇÃO"), DataSetFieldType::Memo);
    ds.FieldDefs().Add(QStringLiteral("N"), DataSetFieldType::Integer);
    ds.CreateDataSet();
    // Each value goes into both the String and the Memo field, so both kinds must escape alike.
    for (const QString &v : valores)
        appendRow(ds, {v, v, 7});
    // The last row has every field NULL and must come out as a bare `<ROW/>`.
    appendRow(ds, {});  // a row of NULLs

    QByteArray esperado;
    QXmlStreamWriter w(&esperado);
    // With auto-formatting off the writer adds no indentation or line breaks, matching the
    // packet's single-line form.
    w.setAutoFormatting(false);
    // Writes the declaration with standalone="yes", as the packet starts.
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    // Mirrors the field definitions: Memo is declared as bin.hex and Integer as i4.
    const std::pair<QString, QString> campos[] = {
        {QStringLiteral("TEXTO"), QStringLiteral("string")},
        {QString::fromUtf8("DESCRIÇÃO"), QStringLiteral("bin.hex")},
        {QStringLiteral("N"), QStringLiteral("i4")},
    };
    for (const auto &[nome, tipo] : campos) {
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), nome);
        w.writeAttribute(QStringLiteral("fieldtype"), tipo);
        // WIDTH goes only on the string field and SUBTYPE Text only on the bin.hex one, the same
        // rule the layout test pins.
        if (nome == u"TEXTO")
            w.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("400"));
        else if (tipo == u"bin.hex")
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        w.writeEndElement();
    }
    w.writeEndElement();
    // The empty PARAMS element, written as `<PARAMS/>` inside METADATA.
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    // Every value, the null QString included, gets an attribute here, so the packet must carry one
    // for each.
    for (const QString &v : valores) {
        w.writeStartElement(QStringLiteral("ROW"));
        w.writeAttribute(QStringLiteral("TEXTO"), v);
        w.writeAttribute(QString::fromUtf8("DESCRIÇÃO"), v);
        w.writeAttribute(QStringLiteral("N"), QStringLiteral("7"));
        w.writeEndElement();
    }
    // A start and end with nothing between comes out as `<ROW/>`, the expected form of the
    // all-NULL row.
    w.writeStartElement(QStringLiteral("ROW"));
    w.writeEndElement();
    // Closes ROWDATA and DATAPACKET, which are still open, and ends the document.
    w.writeEndDocument();
    // A writer error would make the reference itself untrustworthy, so the test stops here.
    ASSERT_FALSE(w.hasError());

    EXPECT_EQ(ds.SaveToXml(), esperado);
    // A dataset with no rows writes ROWDATA as an empty element.
    ClientDataSet vazio;
    vazio.FieldDefs().Add(QStringLiteral("X"), DataSetFieldType::Integer);
    vazio.CreateDataSet();
    EXPECT_EQ(vazio.SaveToXml(),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                         "<FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA/>"
                         "</DATAPACKET>\n"));
}

TEST(DataPacketXmlTest, ReadsPacketsInTheWindowsCodePage)
{
    // Older files carry Windows code-page bytes, with or without saying so.
    const QByteArray body =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"250\"/>"
        "<FIELD attrname=\"QTD\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"NOME\" fieldtype=\"string.uni\" WIDTH=\"80\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW CODIGO=\"1001\" DESCRICAO=\"Educa\xe7\xe3o \x96 \x80 10\" QTD=\"3\" NOME=\"Jo\xe3o\"/>"
        "</ROWDATA></DATAPACKET>";
    // The bytes in the body are not valid UTF-8, which is XML's default. The first header checks
    // that a file with no declared encoding is still read as Windows-1252; the second checks the
    // declared case.
    const QByteArray headers[] = {
        "<?xml version=\"1.0\" standalone=\"yes\"?>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>",
    };
    for (const QByteArray &header : headers) {
        SCOPED_TRACE(header.toStdString());
        ClientDataSet ds;
        // Each pass uses a fresh dataset so the two headers are read independently.
        ds.LoadFromXml(header + body);
        ASSERT_EQ(ds.RecordCount(), 1);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("Educação – € 10"));
        // The i2 field type reads back as SmallInt.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("QTD")).DataType(), DataSetFieldType::SmallInt);
        // A plain string's WIDTH is taken as its size as is.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).Size(), 20);
        // A wide-character text counts two bytes per character in its width.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).Size(), 40);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("João"));
    }
}

// Every XML file the program writes (the working files of a run, whose texts come from the
// database, and the lists) holds only what XML and Windows-1252 hold: a character that cannot go
// into it (a control character, a NUL, U+FFFE, a half of a pair, one of the five Windows-1252
// leaves without a byte) is written as a space, as the lists' text twin writes it, never
// dropped; a tab and the line ends are kept.
TEST(DataPacketXmlTest, ACharacterXmlCannotHoldIsWrittenAsASpace)
{
    // Each pair holds the text written and the text expected after reading the file back.
    std::vector<std::pair<QString, QString>> casos;  // written, read back
    // Wraps the character between x and y, so a character dropped rather than replaced would read
    // back as "xy" and fail.
    const auto comoEspaco = [&](char16_t c) {
        casos.emplace_back(QStringLiteral("x") + QChar(c) + QStringLiteral("y"), QStringLiteral("x y"));
    };
    // Covers 29 characters: every C0 control except tab, LF and CR.
    for (char16_t c = 0; c < 0x20; ++c) {
        if (c != u'\t' && c != u'\n' && c != u'\r')
            comoEspaco(c);
    }
    // Covers U+FFFE and U+FFFF, a lone high and a lone low surrogate, and the five code points
    // from U+0081 to U+009D named in the comment above. That makes nine more cases.
    for (const char16_t c : {u'\xFFFE', u'\xFFFF', char16_t(0xD800), char16_t(0xDC00), u'\x81', u'\x8D', u'\x8F', u'\x90', u'\x9D'})
        comoEspaco(c);
    // Tab, CR LF, a lone CR and a lone LF must come back exactly, with no line-end normalisation.
    casos.emplace_back(QStringLiteral("a\tb\r\nc\rd\ne"), QStringLiteral("a\tb\r\nc\rd\ne"));
    // Non-Latin text, an emoji pair and DEL (U+007F) must pass through unchanged.
    casos.emplace_back(QString::fromUtf8("Ação – “x” 😀 \x7F"), QString::fromUtf8("Ação – “x” 😀 \x7F"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("ERRO"), DataSetFieldType::String, 40);
    ds.FieldDefs().Add(QStringLiteral("NOTAS"), DataSetFieldType::Memo);
    ds.CreateDataSet();
    for (const auto &[escrito, lido] : casos)
        appendRow(ds, {escrito, escrito});
    ds.SaveToFile(path);

    ClientDataSet lido;
    lido.LoadFromFile(path);
    // 38 replaced cases plus the 2 kept ones make 40 rows.
    ASSERT_EQ(lido.RecordCount(), int(casos.size()));
    int i = 0;
    for (lido.First(); !lido.Eof(); lido.Next(), ++i) {
        // Traces the second character of the written text in hex, which is the character under
        // test in each replaced case.
        SCOPED_TRACE(QString::number(casos[size_t(i)].first.at(1).unicode(), 16).toStdString());
        // The String and Memo fields must agree with the expected text and with each other.
        EXPECT_EQ(lido.Fields(0).AsString(), casos[size_t(i)].second);
        EXPECT_EQ(lido.Fields(1).AsString(), casos[size_t(i)].second);
    }
}

TEST(DataPacketXmlTest, BrokenPacketsAreRefused)
{
    // Covers empty input, a root other than DATAPACKET, an unknown field type, a non-numeric i4
    // value and a truncated packet. The last two rows carry RowState values outside the known set.
    const QByteArray bad[] = {
        "",
        "<?xml version=\"1.0\"?><OUTRO/>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"nested\"/></FIELDS></METADATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW X=\"um\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>",
        // Statuses no packet has: taken for deleted or originals, the rows would be hidden and
        // gone at the next save.
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW X=\"1\"/><ROW RowState=\"-1\" X=\"2\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW X=\"1\"/><ROW RowState=\"255\" X=\"2\"/></ROWDATA></DATAPACKET>",
    };
    for (const QByteArray &xml : bad) {
        SCOPED_TRACE(xml.toStdString());
        ClientDataSet ds;
        // A failed load throws DataSetError and must leave the dataset inactive, never half
        // loaded.
        EXPECT_THROW(ds.LoadFromXml(xml), DataSetError);
        EXPECT_FALSE(ds.Active());
    }
    ClientDataSet ds;
    // A missing file is reported with the same DataSetError type.
    EXPECT_THROW(ds.LoadFromFile(QStringLiteral("/nao/existe/DOC_OFICIO.XML")), DataSetError);
}

// A file that is not well-formed XML is refused, naming the line and the column, even where a
// lax reading would have taken it: a character no XML name admits inside an attribute's name
// would leave that field empty (NULL), and the next save would write the loss for good.
TEST(DataPacketXmlTest, AFileThatIsNotWellFormedIsRefusedWhereItBreaks)
{
    const auto pacote = [](const QByteArray &declaracao, const QByteArray &campo, const QByteArray &linha) {
        return declaracao + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" " + campo + "=\"250\"/></FIELDS><PARAMS/></METADATA>\n<ROWDATA>"
               "<ROW CODIGO=\"1\" DESCRICAO=\"um\"/>\n" + linha + "</ROWDATA></DATAPACKET>";
    };
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray ansi = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    // This good row is 34 characters. After it, `</ROWDATA>` takes 10 and `</DATAPACKET>` takes
    // 13, ending at column 57, so trailing text sits at column 58.
    const QByteArray boaLinha = "<ROW CODIGO=\"2\" DESCRICAO=\"tres\"/>";
    struct Caso {
        const char *caso;
        QByteArray xml;
        const char *lugar;  // where the message says it breaks
    };
    const Caso casos[] = {
        {"a NUL in a row's attribute name", pacote(utf8, "WIDTH", QByteArray("<ROW CODIGO=\"2\" DESCRIC\0AO=\"tres\"/>", 35)), "linha 3, coluna 24"},
        {"a control character in a row's attribute name", pacote(utf8, "WIDTH", "<ROW C\x13" "DIGO=\"1\" DESCRICAO=\"tres\"/>"), "linha 3, coluna 7"},
        {"DEL in a row's attribute name", pacote(utf8, "WIDTH", "<ROW CODIGO\x7F=\"2\"/>"), "linha 3, coluna 12"},
        {"a NUL in a field's attribute name", pacote(utf8, QByteArray("W\0DTH", 5), boaLinha), "linha 1, coluna 187"},
        {"U+0081 in an attribute name", pacote(utf8, "WIDTH", "<ROW CODIGO\xC2\x81=\"2\"/>"), "linha 3, coluna 12"},
        {"an undefined Windows-1252 byte in an attribute name, as the declaration says", pacote(ansi, "WIDTH", "<ROW \x8F" "CODIGO=\"2\"/>"),
         "linha 3, coluna 6"},
        {"U+FFFE in an element's name", pacote(utf8, "WIDTH", "<ROW\xEF\xBF\xBE CODIGO=\"2\"/>"), "linha 3, coluna 5"},
        {"a name split by a space", pacote(utf8, "WIDTH", "<ROW COD IGO=\"2\"/>"), "linha 3, coluna 10"},
        {"an attribute twice", pacote(utf8, "WIDTH", "<ROW CODIGO=\"2\" CODIGO=\"3\"/>"), "linha 3, coluna 17"},
        {"text after the packet", pacote(utf8, "WIDTH", boaLinha) + "x", "linha 3, coluna 58"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        ClientDataSet ds;
        // Any successful read is a failure; the message must name the place where the XML breaks.
        try {
            ds.LoadFromXml(c.xml);
            ADD_FAILURE() << "read";
        } catch (const DataSetError &e) {
            // The message starts with a fixed prefix, and the location appears in the "linha N,
            // coluna M" form.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pacote de dados XML inválido: "))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.lugar))) << e.what();
        }
        // A refused packet leaves the dataset inactive.
        EXPECT_FALSE(ds.Active());
    }
    // Well formed, in either declared encoding, the same packet is read whole.
    for (const QByteArray &declaracao : {utf8, ansi, QByteArray()}) {
        ClientDataSet ds;
        ds.LoadFromXml(pacote(declaracao, "WIDTH", boaLinha));
        ASSERT_EQ(ds.RecordCount(), 2);
        ds.Last();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("tres"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCRICAO")).Size(), 250);
    }
}

// A field whose name cannot be written as an XML attribute is refused before the file is
// touched: written, it would give a malformed file, or one read back with its values lost.
TEST(DataPacketXmlTest, AFieldNameXmlCannotHoldIsRefusedBeforeTheFileIsTouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LISTA.XML"));
    // Content written before each save attempt, so any partial write would show when the file is
    // read back.
    const QByteArray antes("antes\n");
    // Each name breaks XML attribute rules or clashes with the packet's own attributes. RowState
    // is refused as a field name, while the lowercase rowstate below is accepted.
    const std::pair<const char *, QString> nomes[] = {
        {"a control character", QStringLiteral("A\x01")},
        {"U+0081", QStringLiteral("\u0081X")},
        {"a space", QStringLiteral("A B")},
        {"the rows' status attribute", QStringLiteral("RowState")},
        {"a digit first", QStringLiteral("1A")},
        {"a namespace prefix", QStringLiteral("A:B")},
        {"a namespace declaration", QStringLiteral("xmlns")},
        {"empty", QString()},
    };
    for (const auto &[caso, nome] : nomes) {
        SCOPED_TRACE(caso);
        ClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::String, 20);
        ds.FieldDefs().Add(nome, DataSetFieldType::String, 20);
        ds.CreateDataSet();
        appendRow(ds, {QStringLiteral("1"), QStringLiteral("valor")});
        // The file is reset to the known content before each case.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(antes);
        f.close();
        try {
            // The format is given explicitly, so the check cannot depend on how a format would
            // otherwise be chosen.
            ds.SaveToFile(path, DataPacketFormat::Xml);
            ADD_FAILURE() << "written";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o pacote de dados XML: o nome do campo"))) << e.what();
        }
        // Writing to memory refuses the name too, so the check does not live only in the file
        // path.
        EXPECT_THROW(ds.SaveToXml(), DataSetError);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old content is intact, showing the refusal came before the file was opened for
        // writing.
        EXPECT_EQ(f.readAll(), antes);
        f.close();
        // No temporary or partial file is left beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("LISTA.XML")});
    }
    // Names XML holds are written and read back with their values.
    ClientDataSet ds;
    // Accepted names: a leading underscore with a dot and a hyphen, non-ASCII letters, and
    // rowstate in lower case.
    for (const QString &nome : {QStringLiteral("CODIGO"), QStringLiteral("_A.B-C"), QStringLiteral("AÇÃO"), QStringLiteral("rowstate")})
        ds.FieldDefs().Add(nome, DataSetFieldType::String, 20);
    ds.CreateDataSet();
    appendRow(ds, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ds.SaveToFile(path, DataPacketFormat::Xml);
    ClientDataSet lido;
    lido.LoadFromFile(path);
    ASSERT_EQ(lido.FieldCount(), 4);
    // Values come back by position as "1" to "4", so no field lost its value.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lido.Fields(i).AsString(), QString::number(i + 1)) << lido.Fields(i).FieldName().toStdString();
}

TEST(DataPacketXmlTest, SavingWritesTheCurrentRowsAndMergesTheLog)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("N"), DataSetFieldType::Integer);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        appendRow(ds, {i});
    ds.First();
    // Deleting the first row moves the cursor to the next one, holding 2, which Edit then changes
    // to 20.
    ds.Delete();
    ds.Edit();
    ds.Fields(0).SetAsInteger(20);  // the pending edit is posted before writing

    ClientDataSet back;
    // Saving also posts the pending edit and merges the change log into the rows, which is why the
    // change count is 0 afterwards.
    back.LoadFromXml(ds.SaveToXml());
    EXPECT_EQ(ds.ChangeCount(), 0);
    // Only the current rows are written, 20 and 3, and the deleted 1 is gone.
    ASSERT_EQ(back.RecordCount(), 2);
    back.First();
    EXPECT_EQ(back.Fields(0).AsInteger(), 20);
    back.Next();
    EXPECT_EQ(back.Fields(0).AsInteger(), 3);

    // Rows read from a file are logged when deleted: a deleted one is not written back, in
    // either form, and does not return when the file is read again.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("DOC_TESTE.XML"));
    // The same check runs for the XML and the binary packet.
    for (const DataPacketFormat forma : {DataPacketFormat::Xml, DataPacketFormat::Binary}) {
        SCOPED_TRACE(forma == DataPacketFormat::Xml ? "XML" : "binary");
        back.SaveToFile(arquivo, forma);
        ClientDataSet lido;
        lido.LoadFromFile(arquivo);
        ASSERT_EQ(lido.RecordCount(), 2);
        lido.First();
        lido.Delete();
        // After deleting the first row, the cursor sits on the other row, which has not been
        // changed.
        ASSERT_EQ(lido.UpdateStatus(), DataSetUpdateStatus::Unmodified);  // now on the other row
        lido.SaveToFile(arquivo, forma);
        ClientDataSet denovo;
        denovo.LoadFromFile(arquivo);
        // The deleted row was left out of the saved file, so only the row with 3 returns.
        ASSERT_EQ(denovo.RecordCount(), 1);
        denovo.First();
        EXPECT_EQ(denovo.Fields(0).AsInteger(), 3);
    }
}

// A save replaces the file whole and leaves nothing else in its folder; a save that cannot
// be made throws and leaves the old file as it was.
TEST(DataPacketXmlTest, SavingReplacesTheFileWholeOrLeavesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LISTA.XML"));
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("N"), DataSetFieldType::Integer);
    ds.CreateDataSet();
    appendRow(ds, {1});
    ds.SaveToFile(path);
    appendRow(ds, {2});
    ds.SaveToFile(path);
    // Hidden files are listed too, so no temporary or backup file may stay after the two saves.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LISTA.XML"});
    ClientDataSet back;
    back.LoadFromFile(path);
    // The second save replaced the first, giving two rows, not one and not three.
    EXPECT_EQ(back.RecordCount(), 2);

    // A folder in its place: the packet cannot take the name.
    const QString ocupado = dir.filePath(QStringLiteral("PASTA.XML"));
    // A folder with something inside takes the packet's name, so the file cannot replace it.
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/dentro")));
    EXPECT_THROW(ds.SaveToFile(ocupado), DataSetError);
    // A save into a folder that does not exist fails the same way.
    EXPECT_THROW(ds.SaveToFile(dir.filePath(QStringLiteral("nao/existe.XML"))), DataSetError);
    // Folders are not listed here, so this shows the failed saves left no stray file and LISTA.XML
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LISTA.XML"});
}

// The error log of a generation run: saved, read back and filtered by kind and file.
TEST(DataPacketXmlTest, ErrorLogReloadedFiltersByKindAndFileWithApostrophes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    ClientDataSet log;
    log.FieldDefs().Add(QStringLiteral("SEQ"), DataSetFieldType::Integer);
    log.FieldDefs().Add(QStringLiteral("STATUS"), DataSetFieldType::String, 11);
    log.FieldDefs().Add(QStringLiteral("TIPO"), DataSetFieldType::String, 60);
    log.FieldDefs().Add(QStringLiteral("LINHA"), DataSetFieldType::Memo);
    log.CreateDataSet();
    // The apostrophe in TIPO and the quotes and CR LF in LINHA must survive the file and the
    // filter.
    appendRow(log, {1, QStringLiteral("ERRO"), QStringLiteral("101 - Gestor d'água"), QStringLiteral("\"1\",\"2\"\r\n")});
    appendRow(log, {2, QStringLiteral("ERRO"), QStringLiteral("102 - Órgãos")});
    appendRow(log, {3, QStringLiteral("ADVERTENCIA"), QStringLiteral("101 - Gestor d'água")});
    log.SaveToFile(path);

    ClientDataSet back;
    back.LoadFromFile(path);
    // The filter has extra spaces and a literal built by QuotedStr from a value containing an
    // apostrophe. Row 2 fails on TIPO and row 3 on STATUS, so only row 1 matches.
    back.SetFilter(QStringLiteral("(STATUS = 'ERRO')  and (TIPO = ") + QuotedStr(QStringLiteral("101 - Gestor d'água"))
                   + QStringLiteral(") "));
    back.SetFiltered(true);
    // With filtering on, RecordCount counts only the matching rows.
    ASSERT_EQ(back.RecordCount(), 1);
    // The cursor stands on the single match.
    EXPECT_EQ(back.FieldByName(QStringLiteral("SEQ")).AsInteger(), 1);
    EXPECT_EQ(back.FieldByName(QStringLiteral("LINHA")).AsString(), QStringLiteral("\"1\",\"2\"\r\n"));
}

}  // namespace
