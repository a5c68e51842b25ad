// The dataset's binary packets against the samples and the checker made apart from the
// project: every sample is read as the checker reads it (a damaged one may be refused, with a
// message that says so), and whatever the dataset writes the checker reads back strictly, with
// the same fields and rows.
#include "ClientDataSet.h"
#include "VerificadorPacotes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QTemporaryDir>

#include <map>

namespace {

using namespace verificador;

struct Amostra {
    QString arquivo;
    QString nome;  // "lista_basica", "extra/bcd"
    bool extra = false;
};

std::vector<Amostra> Amostras()
{
    std::vector<Amostra> amostras;
    const QDir pasta(PastaAmostras());
    for (const QString &sub : {QString(), QStringLiteral("extra")}) {
        const QDir d(pasta.filePath(sub));
        for (const QString &nome : d.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
            amostras.push_back({d.filePath(nome), (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + nome.chopped(4), !sub.isEmpty()});
    }
    return amostras;
}

// What the reader does with the damaged samples: refuse them (with the words that name the
// damage), or read them. A sample not listed here may go either way, a refusal saying why.
const std::map<QString, QString> kRecusadas = {
    {QStringLiteral("extra/assinatura_deslocada"), QStringLiteral("não no início do arquivo")},
    {QStringLiteral("extra/bcd"), QStringLiteral("tipo que o sistema não lê")},
    {QStringLiteral("extra/bytes_no_fim"), QStringLiteral("bytes depois do último registro")},
    {QStringLiteral("extra/headersize_zero"), QStringLiteral("os registros começam na posição")},
    {QStringLiteral("extra/int18_zero"), QStringLiteral("a palavra da posição 18 do cabeçalho é 0")},
    {QStringLiteral("extra/registros_a_menos"), QStringLiteral("o arquivo termina antes do fim")},
    {QStringLiteral("extra/var_mais_largo"), QStringLiteral("admite no máximo 5")},
};
const QStringList kLidas = {
    QStringLiteral("extra/alterada_igual"), QStringLiteral("extra/bits_3"),      QStringLiteral("extra/data_zero"),
    QStringLiteral("extra/dataset_delta"),  QStringLiteral("extra/inteiros"),    QStringLiteral("extra/int18_one"),
    QStringLiteral("extra/moeda_subtype"),  QStringLiteral("extra/obrigatorio"), QStringLiteral("extra/status_unused"),
    QStringLiteral("extra/texto_cheio"),    QStringLiteral("extra/texto_espacos"), QStringLiteral("extra/var_prefixo2"),
};

TEST(AmostrasDePacotes, EverySampleIsReadAsExpectedOrRefusedSayingWhy)
{
    PULA_SEM_AMOSTRAS();
    const std::vector<Amostra> amostras = Amostras();
    ASSERT_FALSE(amostras.empty()) << "no samples in " << PastaAmostras().toStdString();
    for (const Amostra &a : amostras) {
        SCOPED_TRACE(a.nome.toStdString());
        const QJsonObject esperado = LeJson(a.arquivo.chopped(4) + QStringLiteral(".expected.json"));
        ASSERT_TRUE(esperado.contains(QStringLiteral("rows")));
        ClientDataSet ds;
        try {
            ds.LoadFromFile(a.arquivo);
        } catch (const DataSetError &e) {
            EXPECT_FALSE(ds.Active());
            EXPECT_TRUE(a.extra && !kLidas.contains(a.nome)) << e.what();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pacote de dados binário inválido: "))) << e.what();
            if (auto it = kRecusadas.find(a.nome); it != kRecusadas.end()) {
                EXPECT_TRUE(e.message().contains(it->second)) << e.what();
            }
            continue;
        }
        EXPECT_FALSE(kRecusadas.count(a.nome)) << "read, and it was to be refused";
        const QJsonArray linhas = esperado.value(QStringLiteral("rows")).toArray();
        EXPECT_EQ(DiferencaLinhas(linhas, Linhas(ds)), QString()) << ds.FieldNames().join(QLatin1Char(',')).toStdString();
        // Fields in the packet's order.
        if (esperado.contains(QStringLiteral("fields"))) {
            QStringList nomes;
            for (const QJsonValue &f : esperado.value(QStringLiteral("fields")).toArray())
                nomes << f.toObject().value(QStringLiteral("name")).toString();
            EXPECT_EQ(ds.FieldNames(), nomes);
        }
    }
}

// Every sample the dataset reads, written back in the binary form: the checker reads it strictly
// with the rows of the sample, every record as read; the fields keep their types, sizes,
// attributes and properties, and the packet its properties; the header's words are the samples'.
TEST(AmostrasDePacotes, WhatIsReadIsWrittenBackWhole)
{
    PULA_SEM_AMOSTRAS();
    QTemporaryDir pasta;
    for (const Amostra &a : Amostras()) {
        SCOPED_TRACE(a.nome.toStdString());
        ClientDataSet ds;
        try {
            ds.LoadFromFile(a.arquivo);
        } catch (const DataSetError &) {
            continue;  // refused: the test above says whether that is right
        }
        const QJsonArray lidas = Linhas(ds);
        const QString copia = pasta.filePath(QFileInfo(a.arquivo).fileName());
        ds.SaveToFile(copia, DataPacketFormat::Binary);
        const Leitura l = Le(copia);
        ASSERT_TRUE(l.ok) << l.erro.toStdString();
        EXPECT_EQ(DiferencaLinhas(lidas, l.pacote.value(QStringLiteral("rows")).toArray()), QString());
        for (const QJsonValue &r : l.pacote.value(QStringLiteral("records")).toArray())
            EXPECT_EQ(r.toObject().value(QStringLiteral("status")).toInt(), 0);
        const Leitura original = Le(a.arquivo, false);
        ASSERT_TRUE(original.ok) << original.erro.toStdString();
        EXPECT_EQ(Estrutura(l.pacote).toStdString(), Estrutura(original.pacote).toStdString());
        const QJsonObject escrito = l.pacote.value(QStringLiteral("header")).toObject();
        const QJsonObject lido = original.pacote.value(QStringLiteral("header")).toObject();
        for (const char *palavra : {"version", "unknown8", "unknown18"})
            EXPECT_EQ(escrito.value(QLatin1String(palavra)), lido.value(QLatin1String(palavra))) << palavra;
        ClientDataSet outra;
        outra.LoadFromFile(copia);
        EXPECT_EQ(DiferencaLinhas(lidas, Linhas(outra)), QString());
    }
}

// A packet of another program, made by the checker's own writer, with what this system never
// writes: header words of its own, a fixed byte field, fixed texts carrying a WIDTH narrower and
// wider than their bytes (one in four bytes), properties this system does not use (a label, an
// origin, a WIDTH of 0 on a memo) and a packet property. Read, given a row and written back, the
// checker finds every field, property and header word as it came, and the rows read plus the new one.
TEST(AmostrasDePacotes, AnotherProgramsPacketIsWrittenBackAsItCame)
{
    PULA_SEM_AMOSTRAS();
    const QByteArray descricao = R"({
      "header": {"version": 2, "unknown8": 7, "unknown18": 1},
      "fields": [
        {"name": "CODIGO", "type": "string", "size": 20, "props": [{"name": "WIDTH", "type": 2, "size": 2, "value": 10}]},
        {"name": "LARGO", "type": "string", "size": 20, "props": [{"name": "WIDTH", "type": 2, "size": 4, "value": 300}]},
        {"name": "CURTO", "type": "varstring", "size": 300, "prefix": 1},
        {"name": "B8", "type": "bytes", "size": 8},
        {"name": "NOTAS", "type": "varbytes", "size": 0, "prefix": 4,
         "props": [{"name": "SUBTYPE", "type": 73, "size": 1, "value": "Text"}, {"name": "WIDTH", "type": 2, "size": 2, "value": 0}]},
        {"name": "NOME", "type": "varstring", "size": 40, "attrs": 4,
         "props": [{"name": "DISPLAYLABEL", "type": 73, "size": 1, "value": "Nome do credor"},
                   {"name": "ORIGIN", "type": 73, "size": 2, "value": "CREDOR.NOME"}]}
      ],
      "dataset_props": [{"name": "LCID", "type": 2, "size": 4, "value": 1046}],
      "rows": [
        ["100030000", "Contribuição", "Até 255 bytes", "AQIDBAUGBwg=", "bGluaGE=", "Fulano"],
        ["9", null, null, null, null, "Beltrano"]
      ]
    })";
    QJsonParseError erro;
    const QJsonObject json = QJsonDocument::fromJson(descricao, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("OUTRO.XML"));
    ASSERT_EQ(Escreve(json, arquivo), QString());
    const Leitura original = Le(arquivo);
    ASSERT_TRUE(original.ok) << original.erro.toStdString();

    ClientDataSet ds;
    ds.LoadFromFile(arquivo);
    EXPECT_EQ(DiferencaLinhas(original.pacote.value(QStringLiteral("rows")).toArray(), Linhas(ds)), QString());
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("200040000"));
    ds.FieldByName(QStringLiteral("LARGO")).SetAsString(QString(20, QLatin1Char('L')));
    ds.FieldByName(QStringLiteral("B8")).SetValue(QByteArray("\x09\x08\x07\x06\x05\x04\x03\x02", 8));
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Ciclano"));
    ds.FieldByName(QStringLiteral("CURTO")).SetAsString(QString(255, QLatin1Char('c')));
    ds.Post();
    const QJsonArray esperadas = Linhas(ds);
    ds.SaveToFile(arquivo, DataPacketFormat::Binary);

    const Leitura escrita = Le(arquivo);
    ASSERT_TRUE(escrita.ok) << escrita.erro.toStdString();
    EXPECT_EQ(Estrutura(escrita.pacote).toStdString(), Estrutura(original.pacote).toStdString());
    const QJsonObject cabecalho = escrita.pacote.value(QStringLiteral("header")).toObject();
    EXPECT_EQ(cabecalho.value(QStringLiteral("version")).toInt(), 2);
    EXPECT_EQ(cabecalho.value(QStringLiteral("unknown8")).toInt(), 7);
    EXPECT_EQ(cabecalho.value(QStringLiteral("unknown18")).toInt(), 1);
    EXPECT_EQ(DiferencaLinhas(esperadas, escrita.pacote.value(QStringLiteral("rows")).toArray()), QString());

    // What the fields as laid out cannot hold is refused, and the file stays as written.
    const QByteArray antes = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Caso {
        const char *campo;
        QVariant valor;
        const char *motivo;
    };
    const Caso casos[] = {
        {"B8", QByteArray(9, 'x'), "tem 9 bytes e o campo tem 8"},
        // Its WIDTH allows 300, the length byte it came with 255: kept as it came, not widened.
        {"CURTO", QString(256, QLatin1Char('c')), "o valor do campo 'CURTO' no registro 1 tem 256 bytes e o campo admite 255"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        ClientDataSet outro;
        outro.LoadFromFile(arquivo);
        outro.Edit();
        outro.FieldByName(QLatin1String(c.campo)).SetValue(c.valor);
        outro.Post();
        try {
            outro.SaveToFile(arquivo, DataPacketFormat::Binary);
            ADD_FAILURE() << "written";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.motivo))) << e.what();
        }
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
    }
}

// A dataset of every type the binary form keeps, with NULLs, accents and the ends of the ranges
// (255 characters, the most a one-byte length holds; the last day of the year 9999).
void TodosOsTipos(ClientDataSet &ds)
{
    struct Campo {
        const char *nome;
        DataSetFieldType tipo;
        int tamanho;
    };
    const Campo campos[] = {
        {"FIXO", DataSetFieldType::String, 20},       {"TEXTO", DataSetFieldType::String, 40},
        {"LIMITE", DataSetFieldType::String, 255},    {"LONGO", DataSetFieldType::String, 300},
        {"LIVRE", DataSetFieldType::String, 0},
        {"I2", DataSetFieldType::SmallInt, 0},        {"I4", DataSetFieldType::Integer, 0},
        {"I8", DataSetFieldType::LargeInt, 0},        {"R8", DataSetFieldType::Float, 0},
        {"MOEDA", DataSetFieldType::Currency, 0},     {"DIA", DataSetFieldType::Date, 0},
        {"HORA", DataSetFieldType::Time, 0},          {"MOMENTO", DataSetFieldType::DateTime, 0},
        {"SIM", DataSetFieldType::Boolean, 0},        {"NOTAS", DataSetFieldType::Memo, 0},
        {"BYTES", DataSetFieldType::Blob, 0},
    };
    DataSetFieldDefs &d = ds.FieldDefs();
    d.Clear();
    for (const Campo &c : campos)
        d.Add(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    d[0].required = true;
    d[0].fixed = true;
    ds.CreateDataSet();
    const std::vector<std::vector<QVariant>> linhas = {
        {QStringLiteral("Ação €"), QStringLiteral("Consignações — INSS"), QString(QStringLiteral("ç")).repeated(255),
         QString(QStringLiteral("é")).repeated(300), QStringLiteral("x"), -32768,
         2147483647, QVariant::fromValue<qlonglong>(-9007199254740993LL), 0.1 + 0.2, -1234.56, QDate(2024, 2, 29), QTime(23, 59, 59, 999),
         QDateTime(QDate(1999, 12, 31), QTime(12, 34, 56, 789)), true, QStringLiteral("linha 1\r\nlinha 2 ç"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("9"), QString(), QString(), QString(), QString(), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {QString(QLatin1Char('Z')).repeated(20), QStringLiteral(""), QStringLiteral("b"), QStringLiteral("a"), QString(QLatin1Char('L')).repeated(1000), 32767,
         -2147483647 - 1, QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::max()), -0.0, 0.01, QDate(1, 1, 1), QTime(0, 0),
         QDateTime(QDate(2024, 2, 29), QTime(0, 0)), false, QString(), QByteArray()},
        {QStringLiteral("fim"), {}, {}, {}, {}, {}, {}, {}, {}, {}, QDate(9999, 12, 31), {}, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), {}, {}, {}},
    };
    for (const auto &linha : linhas) {
        ds.Append();
        for (size_t i = 0; i < linha.size(); ++i) {
            if (linha[i].isValid())
                ds.Fields(int(i)).SetValue(linha[i]);
        }
        ds.Post();
    }
}

TEST(PacotesBinarios, TheCheckerReadsWhatTheDatasetWrites)
{
    PULA_SEM_AMOSTRAS();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("TIPOS.XML"));
    ClientDataSet ds;
    TodosOsTipos(ds);
    ds.SaveToFile(arquivo, DataPacketFormat::Binary);
    const Leitura l = Le(arquivo);
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    EXPECT_EQ(DiferencaLinhas(Linhas(ds), l.pacote.value(QStringLiteral("rows")).toArray()), QString());
    // The header's words as other programs write them; every record as read, none pending.
    const QJsonObject cabecalho = l.pacote.value(QStringLiteral("header")).toObject();
    EXPECT_EQ(cabecalho.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_EQ(cabecalho.value(QStringLiteral("unknown8")).toInt(), 18);
    EXPECT_EQ(cabecalho.value(QStringLiteral("unknown18")).toInt(), 3);
    const QJsonArray registros = l.pacote.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(registros.size(), 4);
    for (const QJsonValue &r : registros)
        EXPECT_EQ(r.toObject().value(QStringLiteral("status")).toInt(), 0);
    // Fixed texts stay fixed, varying ones carry their width, in a length of the fewest bytes
    // that hold it; a currency is a float marked money.
    EXPECT_EQ(Campos(l.pacote),
              (QStringList{QStringLiteral("FIXO ZSTRING 20"), QStringLiteral("TEXTO VAR_ZSTRING 1 WIDTH 40"),
                           QStringLiteral("LIMITE VAR_ZSTRING 1 WIDTH 255"),
                           QStringLiteral("LONGO VAR_ZSTRING 2 WIDTH 300"), QStringLiteral("LIVRE VAR_ZSTRING 4"), QStringLiteral("I2 INT 2"),
                           QStringLiteral("I4 INT 4"), QStringLiteral("I8 INT 8"), QStringLiteral("R8 FLOAT 8"), QStringLiteral("MOEDA FLOAT 8"),
                           QStringLiteral("DIA DATE 4"), QStringLiteral("HORA TIME 4"), QStringLiteral("MOMENTO TIMESTAMP 8"),
                           QStringLiteral("SIM BOOL 2"), QStringLiteral("NOTAS VAR_BYTES 4"), QStringLiteral("BYTES VAR_BYTES 4")}));
    const QJsonArray campos = l.pacote.value(QStringLiteral("fields")).toArray();
    EXPECT_EQ(campos[0].toObject().value(QStringLiteral("attrs")).toInt(), 4);  // required
    EXPECT_EQ(campos[9].toObject().value(QStringLiteral("props")).toArray()[0].toObject().value(QStringLiteral("value")).toString(),
              QStringLiteral("Money"));

    // Read back by the dataset: the same structure and rows.
    ClientDataSet lida;
    lida.LoadFromFile(arquivo);
    ASSERT_EQ(lida.FieldCount(), ds.FieldCount());
    for (int i = 0; i < ds.FieldCount(); ++i) {
        SCOPED_TRACE(ds.Fields(i).FieldName().toStdString());
        EXPECT_EQ(lida.Fields(i).DataType(), ds.Fields(i).DataType());
        EXPECT_EQ(lida.Fields(i).Size(), ds.Fields(i).Size());
        EXPECT_EQ(lida.Fields(i).Def().fixed, ds.Fields(i).Def().fixed);
        EXPECT_EQ(lida.Fields(i).Required(), ds.Fields(i).Required());
    }
    EXPECT_EQ(DiferencaLinhas(Linhas(ds), Linhas(lida)), QString());

    // The XML form keeps the fixed marking too.
    ds.SaveToFile(arquivo);
    ClientDataSet xml;
    xml.LoadFromFile(arquivo);
    EXPECT_TRUE(xml.Fields(0).Def().fixed);
    EXPECT_FALSE(xml.Fields(1).Def().fixed);
}

// What the binary form cannot hold is refused before the file is touched.
TEST(PacotesBinarios, WhatTheFormCannotHoldIsRefusedAndTheFileKept)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("LISTA.XML"));
    struct Caso {
        const char *nome;
        DataSetFieldType tipo;
        QVariant valor;
        const char *motivo;
    };
    const Caso casos[] = {
        {"a character Windows-1252 lacks", DataSetFieldType::String, QStringLiteral("Σ soma"), "que o Windows-1252 não tem"},
        {"a NUL inside a text", DataSetFieldType::String, QString::fromUtf8("a\0b", 3), "caractere nulo"},
        {"a BCD field", DataSetFieldType::BCD, 1.5, "BCD"},
        {"a date before the year 1", DataSetFieldType::Date, QDate(-5, 1, 1), "fora dos anos 1 a 9999"},
        {"the first day after the year 9999", DataSetFieldType::Date, QDate(10000, 1, 1), "fora dos anos 1 a 9999"},
        {"a moment after the year 9999", DataSetFieldType::DateTime, QDateTime(QDate(10000, 1, 1), QTime(0, 0)), "fora dos anos 1 a 9999"},
        // Read back, the byte would be refused as no character.
        {"a character of a byte Windows-1252 leaves undefined", DataSetFieldType::String, QStringLiteral("1.1.2.") + QChar(0x81) + QLatin1Char('0'),
         "tem o caractere U+0081, que o Windows-1252 não tem"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("antes");
        }
        ClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("X"), c.tipo, 10);
        ds.CreateDataSet();
        ds.Append();
        ds.Fields(0).SetValue(c.valor);
        ds.Post();
        try {
            ds.SaveToFile(arquivo, DataPacketFormat::Binary);
            ADD_FAILURE() << "written";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << e.what();
        }
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("antes"));
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("LISTA.XML")});  // no temporary left
    }
}

}  // namespace
