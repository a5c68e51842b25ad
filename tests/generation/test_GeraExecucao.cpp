// The generation run and the machinery every layout goes through, on a real database.
#include "AmbienteGeracao.h"
#include "GerarArquivosTeste.h"

#include "Abort.h"
#include "DiscosTeste.h"
#include "LayoutsSIM.h"
#include "ProgramaTeste.h"
#include "funcoes.h"

#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// ---------------------------------------------------------------------------------------------
// Month change
// ---------------------------------------------------------------------------------------------

TEST(GeracaoMes, PeriodAndGroupsOfTheMonth)
{
    AmbienteGeracao amb;
    struct Caso {
        const char *ano, *texto, *ini, *fim, *mes;
        bool orcamento;
    };
    const Caso casos[] = {
        {"2026", "00 - Gerar Orçamento", "'01.01.2026'", "'31.01.2026'", "01", true},
        {"2024", "02 - Fevereiro", "'01.02.2024'", "'29.02.2024'", "02", false},  // leap year
        {"2026", "02 - Fevereiro", "'01.02.2026'", "'28.02.2026'", "02", false},
        {"2026", "12 - Dezembro", "'01.12.2026'", "'31.12.2026'", "12", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        AnoExercicio = QString::fromLatin1(c.ano);
        amb.motor->_MesChange(QString::fromUtf8(c.texto));
        EXPECT_EQ(amb.motor->SDtIni, QString::fromLatin1(c.ini));
        EXPECT_EQ(amb.motor->SDtFim, QString::fromLatin1(c.fim));
        EXPECT_EQ(amb.motor->VarMes, QString::fromLatin1(c.mes));
        for (const char *g : GruposSIM()) {
            const QString grupo = QString::fromLatin1(g);
            const bool esperado = c.orcamento ? (grupo == u"CheckORC" || grupo == u"CheckCPF" || grupo == u"CheckBAS")
                                              : grupo != u"CheckORC";
            EXPECT_EQ(amb.tela->Caixa(grupo)->isChecked(), esperado) << g;
        }
    }
    // The month change ticks the groups through their click handler: their files follow.
    amb.motor->_MesChange(QStringLiteral("00 - Gerar Orçamento"));
    EXPECT_TRUE(amb.tela->Caixa(QStringLiteral("chdoorc200"))->isChecked());
    EXPECT_FALSE(amb.tela->Caixa(QStringLiteral("chnedcd601"))->isChecked());
}

// ---------------------------------------------------------------------------------------------
// The gate
// ---------------------------------------------------------------------------------------------

TEST(GeracaoPorta, ResponsibilitySendTypeAndTick)
{
    AmbienteGeracao amb;
    MotorTeste m(*amb.motor);
    m.Prepara(amb.saida.path() + QStringLiteral("/"), QStringLiteral("202603"));
    struct Caso {
        const char *resp, *envio, *codigo, *arquivo;
        QStringList resps, envios;
        bool marcada;
        bool passa;  // the gate's answer
        bool listado;
    };
    const QStringList pr_ca{"PR", "CA", "--"}, so_pr{"PR", "--", "--"}, todos{"UG", "CA", "PR"};
    const Caso casos[] = {
        {"PR - Prefeitura", "X - Padrão", "101", "GE.BAS", pr_ca, {"O", "M", "E", "A"}, true, true, true},
        {"PR - Prefeitura", "X - Padrão", "101", "GE.BAS", pr_ca, {"O", "M", "E", "A"}, false, false, true},  // unticked
        {"UG - Unidades Gestoras", "X - Padrão", "103", "OR.BAS", so_pr, {"O", "A", "-", "-"}, true, false, false},
        {"CA - Câmara Municipal", "O - Envio", "103", "OR.BAS", so_pr, {"O", "A", "-", "-"}, true, false, false},
        {"CA - Câmara Municipal", "O - Envio", "106", "CB.BAS", todos, {"O", "M", "E", "A"}, true, true, true},
        {"PR - Prefeitura", "M - Mensal", "107", "XC.BAS", pr_ca, {"O", "M1", "E", "-"}, true, true, true},
        {"PR - Prefeitura", "A - Reenvios", "107", "XC.BAS", pr_ca, {"O", "M1", "E", "-"}, true, false, false},
        {"UG - Unidades Gestoras", "X - Padrão", "999", "XX.BAS", {"--", "--", "--"}, {"-", "-", "-", "-"}, true, false, false},
        // The four accounting balances have no checkbox and are produced whenever they pass.
        {"PR - Prefeitura", "X - Padrão", "305", "BC.BAL", todos, {"O", "M", "E", "A"}, false, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.resp) + " " + c.envio + " " + c.codigo);
        amb.motor->_ComboResponsavel = QString::fromUtf8(c.resp);
        amb.motor->_ComboTipoEnvio = QString::fromUtf8(c.envio);
        if (QCheckBox *cx = amb.tela->Caixa(LayoutPorCodigo(QString::fromLatin1(c.codigo))
                                                ? LayoutPorCodigo(QString::fromLatin1(c.codigo))->NomeCaixa()
                                                : QStringLiteral("nenhuma")))
            cx->setChecked(c.marcada);
        const int antes = amb.motor->CdsLista.RecordCount();
        const QString nome = QString::fromLatin1(c.arquivo).left(2) + QStringLiteral("202603") + QString::fromLatin1(c.arquivo).mid(2);
        // A file of the same name left by an earlier run.
        const QString caminho = QDir(amb.saida.path()).filePath(nome);
        {
            QFile antigo(caminho);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("linha antiga\r\n");
        }
        EXPECT_EQ(m.VerificaArquivo(QString::fromLatin1(c.codigo), QString::fromLatin1(c.arquivo), c.resps, c.envios,
                                    QStringLiteral("TESTE")),
                  c.passa);
        EXPECT_EQ(amb.motor->CdsLista.RecordCount() - antes, c.listado ? 1 : 0);
        if (c.listado) {
            amb.motor->CdsLista.Last();
            EXPECT_EQ(amb.motor->CdsLista.FieldByName(QStringLiteral("STATUS")).AsInteger(), 2);
        }
        // A file that passes loses the earlier file of its name at once and is written under a
        // temporary name until it is closed whole; one that does not pass touches nothing.
        EXPECT_EQ(QFile::exists(caminho), !c.passa);
        auto temporarios = [&] {
            QStringList t = QDir(amb.saida.path()).entryList(QDir::Files | QDir::System);
            t.removeIf([&](const QString &n) { return !n.startsWith(nome + QLatin1Char('.')) || !ArquivoInteiro::EhTemporario(n); });
            return t.size();
        };
        EXPECT_EQ(temporarios(), c.passa ? 1 : 0);
        m.DescartaArquivo();
        EXPECT_EQ(temporarios(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The writer skeleton with a writer of the test's own
// ---------------------------------------------------------------------------------------------

class Esqueleto : public ::testing::Test {
protected:
    void SetUp() override
    {
        amb.Executa(QStringLiteral(
            "CREATE TABLE T_LINHAS (N INTEGER NOT NULL, TEXTO VARCHAR(40), CONSTRAINT PK_T_LINHAS PRIMARY KEY (N));"
            "INSERT INTO T_LINHAS VALUES (1, 'Ação em São João');"
            "INSERT INTO T_LINHAS VALUES (2, 'x');"
            "INSERT INTO T_LINHAS VALUES (3, 'Três, com vírgula');"
            "COMMIT;"));
        m.Prepara(amb.saida.path() + QStringLiteral("/"), QStringLiteral("202603"));
        amb.motor->_ComboResponsavel = QStringLiteral("PR - Prefeitura");
        amb.motor->_ComboTipoEnvio = QStringLiteral("X - Padrão");
    }
    bool porta(const char *codigo, const char *arquivo)
    {
        return m.VerificaArquivo(QString::fromLatin1(codigo), QString::fromLatin1(arquivo), {"PR", "CA", "UG"}, {"O", "M", "E", "A"},
                                 QStringLiteral("TESTE"));
    }
    QByteArray arquivo(const char *nome)
    {
        QFile f(QDir(amb.saida.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não existe>");
    }

    AmbienteGeracao amb{false};
    MotorTeste m{*amb.motor};
};

TEST_F(Esqueleto, LinesAreByteExactWithCrLfAfterEveryLine)
{
    ASSERT_TRUE(porta("101", "GE.BAS"));
    m.EscreveArquivo(QStringLiteral("SELECT N, TEXTO FROM T_LINHAS WHERE N < 3 ORDER BY N"), [&] {
        // A cleaned text field and, unquoted, the raw text with its accents.
        m.GravaCampos({m.Campo("N"), CampoTexto(m.Campo("TEXTO"), 10), m.Campo("TEXTO").left(4)});
    });
    // "Ação" in Windows-1252: 41 E7 E3 6F.
    EXPECT_EQ(arquivo("GE202603.BAS"), QByteArray("1,\"ACAO EM SA\",A\xE7\xE3o\r\n2,\"X\",x\r\n"));
    EXPECT_EQ(amb.Lista(), QStringList{"GE202603.BAS:1:2"});
    EXPECT_TRUE(amb.Log().isEmpty());
    ASSERT_EQ(amb.motor->cdsOficio.RecordCount(), 1);
    EXPECT_EQ(amb.motor->cdsOficio.FieldByName(QStringLiteral("LINHAS")).AsInteger(), 2);
    EXPECT_TRUE(amb.motor->ARQUIVOEXPORTAR);
}

TEST_F(Esqueleto, EmptyQueriesLeaveNoFileUnlessTheLayoutIsMandatory)
{
    ASSERT_TRUE(porta("103", "OR.BAS"));
    m.EscreveArquivo(QStringLiteral("SELECT N FROM T_LINHAS WHERE N > 99"), [] {});
    ASSERT_TRUE(porta("109", "OD.BAS"));
    m.EscreveArquivo(QStringLiteral("SELECT N FROM T_LINHAS WHERE N > 99"), [] {}, QStringLiteral("CADASTRE OS ORDENADORES"));
    EXPECT_EQ(arquivo("OR202603.BAS"), QByteArray("<não existe>"));
    EXPECT_EQ(arquivo("OD202603.BAS"), QByteArray());  // kept, empty
    EXPECT_EQ(amb.Lista(), (QStringList{"OR202603.BAS:3:0", "OD202603.BAS:0:1"}));
    EXPECT_EQ(amb.Log(), QStringList{"109 - TESTE|0|ARQUIVO OBRIGATÓRIO|ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO."});
    // Neither counts as exported nor goes on the cover letter.
    EXPECT_FALSE(amb.motor->ARQUIVOEXPORTAR);
    EXPECT_EQ(amb.motor->cdsOficio.RecordCount(), 0);
}

TEST_F(Esqueleto, FindingsMarkTheFileAndCarryTheirLine)
{
    ASSERT_TRUE(porta("104", "UO.BAS"));
    m.EscreveArquivo(QStringLiteral("SELECT N, TEXTO FROM T_LINHAS ORDER BY N"), [&] {
        // Field 3 is written unquoted on purpose: the comma of record 3 would shift the line.
        m.GravaCampos({m.Campo("N"), CampoTexto(m.Campo("TEXTO"), 40), m.Campo("TEXTO")});
        m.ValidaTamanhoMinimo(2, QStringLiteral("TEXTO"), m.Campo("TEXTO"));
    });
    EXPECT_EQ(amb.Lista(), QStringList{"UO202603.BAS:0:3"});
    const QStringList log = amb.Log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("104 - TESTE|2|TEXTO|CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER)."));
    EXPECT_EQ(log[1], QStringLiteral("104 - TESTE|3|CAMPO 3|O CONTEÚDO DO CAMPO TEM SEPARADOR, ASPAS OU QUEBRA DE LINHA."));
    amb.motor->CdsLOG.Last();
    EXPECT_EQ(amb.motor->CdsLOG.FieldByName(QStringLiteral("LINHA")).AsString(),
              QStringLiteral("3,\"TRES COM VIRGULA\",Três, com vírgula"));
    EXPECT_EQ(amb.motor->ErrosGeral, 2);
}

TEST_F(Esqueleto, TextOutsideTheCodePageIsAFindingNotALostCharacter)
{
    ASSERT_TRUE(porta("106", "CB.BAS"));
    // A line each: the finding names the first character the code page lacks, wherever in the
    // line it is.
    const struct {
        QStringList campos;
        QString nomeado;
    } casos[] = {
        {{QStringLiteral("Δ")}, QStringLiteral("Δ")},
        {{QStringLiteral("12"), QStringLiteral("\"34\""), QStringLiteral("€Ωλ")}, QStringLiteral("Ω")},
        {{QStringLiteral("ação"), QStringLiteral("x𝄞y"), QStringLiteral("Δ")}, QStringLiteral("𝄞")},
    };
    m.EscreveArquivo(QStringLiteral("SELECT N FROM T_LINHAS ORDER BY N"),
                     [&] { m.GravaCampos(casos[m.Campo("N").toInt() - 1].campos); });
    EXPECT_EQ(amb.Lista(), QStringList{"CB202603.BAS:0:3"});
    const QStringList log = amb.Log();
    ASSERT_EQ(log.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].campos.join(u'|').toStdString());
        EXPECT_TRUE(log[i].contains(QStringLiteral("CARACTERE INVÁLIDO")));
        EXPECT_TRUE(log[i].contains(QStringLiteral("O CARACTERE \"%1\",").arg(casos[i].nomeado))) << log[i].toStdString();
    }
}

TEST_F(Esqueleto, CancelFinishesTheCurrentFileThenStops)
{
    ASSERT_TRUE(porta("101", "GE.BAS"));
    bool abortou = false;
    try {
        m.EscreveArquivo(QStringLiteral("SELECT N FROM T_LINHAS ORDER BY N"), [&] {
            amb.motor->_Parar = true;  // "Cancelar" pressed during the first record
            m.GravaCampos({m.Campo("N")});
        });
    } catch (const EAbort &) {
        abortou = true;
    }
    EXPECT_TRUE(abortou);
    EXPECT_EQ(arquivo("GE202603.BAS"), QByteArray("1\r\n2\r\n3\r\n"));
    EXPECT_EQ(amb.Lista(), QStringList{"GE202603.BAS:1:3"});
    EXPECT_EQ(amb.Mensagens(), QStringList{"Operação Cancelada. Verifique os Erros ocorridos."});
}

TEST_F(Esqueleto, AFileThatCannotBeFinishedLeavesNothingAndSaysWhy)
{
    // Lines long enough that a file of three records goes to the disk in two blocks: the first
    // two records while the third is written, the third when the file is closed.
    const QString longo(40000, QLatin1Char('x'));
    struct Caso {
        const char *nome;
        qint64 limite;  // bytes the disk takes; -1: a disk that never fails
        int erro;
        int falhaNoRegistro;  // the writer raises at this record (0: never)
        bool abortaEmSilencio;
        const char *causa;
    };
    const Caso casos[] = {
        {"disco cheio no meio do arquivo", 70000, ENOSPC, 0, false, "DISCO CHEIO"},
        {"sem permissão ao fechar", 100000, EACCES, 0, false, "SEM PERMISSÃO DE GRAVAÇÃO"},
        {"erro de um registro", -1, 0, 3, false, "A GERAÇÃO FOI INTERROMPIDA POR UM ERRO"},
        {"interrupção", -1, 0, 2, true, "A GERAÇÃO FOI INTERROMPIDA"},
    };
    const QString caminho = QDir(amb.saida.path()).filePath(QStringLiteral("GE202603.BAS"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m.Prepara(amb.saida.path() + QStringLiteral("/"), QStringLiteral("202603"));
        {
            QFile antigo(caminho);  // last month's run left a file of that name
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("antigo\r\n");
        }
        m.CriaArquivoCom([&](const QString &p) -> std::unique_ptr<ArquivoInteiro> {
            if (c.limite < 0)
                return std::make_unique<ArquivoInteiro>(p);
            return std::make_unique<DiscoQueFalha>(p, c.limite, c.erro);
        });
        int registro = 0;
        auto escreve = [&] {
            ASSERT_TRUE(porta("101", "GE.BAS"));
            m.EscreveArquivo(QStringLiteral("SELECT N FROM T_LINHAS ORDER BY N"), [&] {
                m.GravaCampos({m.Campo("N"), longo});
                if (++registro == c.falhaNoRegistro) {
                    if (c.abortaEmSilencio)
                        Abort();
                    throw std::runtime_error("falha no meio do arquivo");
                }
            });
        };
        if (c.abortaEmSilencio)
            EXPECT_THROW(m.Protege(escreve), EAbort);
        else if (c.falhaNoRegistro)
            EXPECT_THROW(m.Protege(escreve), std::runtime_error);
        else
            EXPECT_THROW(m.Protege(escreve), ErroArquivo);
        // Neither last month's file nor a part of this one: nothing to take for a finished file.
        EXPECT_TRUE(QDir(amb.saida.path()).entryList(QDir::Files).isEmpty()) << QDir(amb.saida.path()).entryList(QDir::Files).join(u' ').toStdString();
        EXPECT_EQ(amb.Lista(), QStringList{"GE202603.BAS:2:0"});
        EXPECT_EQ(amb.Log(), QStringList{QStringLiteral("101 - TESTE|0|GRAVAÇÃO DO ARQUIVO|O ARQUIVO GE202603.BAS NÃO FOI GRAVADO: %1.")
                                             .arg(QString::fromUtf8(c.causa))});
        EXPECT_EQ(amb.motor->cdsOficio.RecordCount(), 0);
    }
}

// A run's files take their names together when it ends, after one wait for the disk. One the
// disk does not confirm then is told as the file it is, though the run has gone past it: it is
// absent (and so is last month's file of that name), its row has an error and no line, it leaves
// the cover letter, and the run's other files are named whole.
TEST_F(Esqueleto, AFileTheDiskDoesNotConfirmWhenTheRunEndsIsToldAndLeftOut)
{
    {
        QFile antigo(QDir(amb.saida.path()).filePath(QStringLiteral("GE202603.BAS")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
    }
    m.CriaArquivoCom([&](const QString &p) -> std::unique_ptr<ArquivoInteiro> {
        if (p.endsWith(QStringLiteral("GE202603.BAS")))
            return std::make_unique<DiscoQueNaoConfirma>(p, EIO);
        return std::make_unique<ArquivoInteiro>(p);
    });
    const QString sql = QStringLiteral("SELECT N FROM T_LINHAS ORDER BY N");
    m.ComoExecucao([&] {
        ASSERT_TRUE(porta("101", "GE.BAS"));
        m.EscreveArquivo(sql, [&] { m.GravaCampos({m.Campo("N")}); });
        EXPECT_EQ(arquivo("GE202603.BAS"), QByteArray("<não existe>")) << "named before the run ended";
        ASSERT_TRUE(porta("106", "CB.BAS"));
        m.EscreveArquivo(sql, [&] { m.GravaCampos({m.Campo("N")}); });
    });
    EXPECT_EQ(arquivo("CB202603.BAS"), QByteArray("1\r\n2\r\n3\r\n"));
    EXPECT_EQ(QDir(amb.saida.path()).entryList(QDir::Files), QStringList{"CB202603.BAS"});
    EXPECT_EQ(amb.Lista(), (QStringList{"GE202603.BAS:0:0", "CB202603.BAS:1:3"}));
    EXPECT_EQ(amb.Log(), QStringList{"101 - TESTE|0|GRAVAÇÃO DO ARQUIVO|O ARQUIVO GE202603.BAS NÃO FOI GRAVADO: FALHA DO DISCO "
                                     "(ERRO DE ENTRADA E SAÍDA)."});
    ClientDataSet &oficio = amb.motor->cdsOficio;
    ASSERT_EQ(oficio.RecordCount(), 1);
    oficio.First();
    EXPECT_EQ(oficio.FieldByName(QStringLiteral("ARQUIVO")).AsString(), QStringLiteral("CB202603.BAS"));
}

// ---------------------------------------------------------------------------------------------
// Validation and the entities of the run
// ---------------------------------------------------------------------------------------------

TEST(GeracaoEntidades, SelectionByResponsibilityAndItsRefusals)
{
    AmbienteGeracao amb;
    // The demo: 1 city hall (type 1), 2 chamber (type 2), 3 health fund (type 3); one more of
    // type 99 outside the accounts.
    amb.Executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) VALUES (4, 'Consórcio', 99, '01');"));
    struct Caso {
        const char *mes, *resp, *entidade;
        bool consolidar;
        const char *filtro;
        QStringList entidades;  // cdsEnt, in its order
        const char *mensagem;   // empty when the run goes on
    };
    const char *corrija = "\nCorrija antes de Continuar!";
    const Caso casos[] = {
        {"00", "PR", "1", true, "1,2,3,4", {"04", "03", "02", "01", "AA"}, ""},
        {"03", "PR", "1", true, "1,3", {"03", "01", "AA"}, ""},
        {"03", "PR", "1", false, "1", {"01"}, ""},
        {"03", "CA", "2", false, "2", {"02"}, ""},
        {"03", "UG", "3", false, "3", {"03"}, ""},
        {"03", "PR", "3", false, "", {}, "A Entidade Selecionada não é do Tipo \"PREFEITURA\" como especificado."},
        {"03", "CA", "1", false, "", {}, "A Entidade Selecionada não é do Tipo \"CÂMARA\" como especificado."},
        {"03", "UG", "1", false, "", {}, "A Entidade Selecionada não é do Tipo \"UNIDADES GESTORAS\" como especificado."},
        {"03", "UG", "77", false, "", {}, "A Entidade 77 não está cadastrada."},
        {"03", "CA", "2", true, "", {}, "Consolidar somente se for Tipo \"PREFEITURA\".\nProcesso Cancelado!"},
        {"03", "UG", "3 OR 1=1", false, "", {}, "O Código de Entidade deve ser um número inteiro!"},
        {"03", "PR", "", false, "", {}, "É Necessário escolher um Código de Entidade!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.resp + " " + c.entidade + (c.consolidar ? " consolidado" : ""));
        const bool ok = amb.Gera(QString::fromLatin1(c.mes), QString::fromLatin1(c.resp), QString::fromLatin1(c.entidade), {},
                                 c.consolidar);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(ok, mensagem.isEmpty());
        if (!mensagem.isEmpty()) {
            ASSERT_FALSE(amb.Mensagens().isEmpty());
            EXPECT_TRUE(amb.Mensagens().first().startsWith(mensagem)) << amb.Mensagens().first().toStdString();
            if (mensagem.startsWith(QStringLiteral("A Entidade Selecionada")))
                EXPECT_TRUE(amb.Mensagens().first().endsWith(QString::fromUtf8(corrija)));
            continue;
        }
        EXPECT_EQ(amb.motor->FILTRO_EMPRESAS, QString::fromLatin1(c.filtro));
        QStringList codigos;
        ClientDataSet &ent = amb.motor->cdsEnt;
        for (ent.First(); !ent.Eof(); ent.Next())
            codigos << ent.FieldByName(QStringLiteral("CODIGO")).AsString();
        EXPECT_EQ(codigos, c.entidades);
        // No group ticked: nothing to export.
        EXPECT_EQ(amb.UltimaMensagem(), QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
    }
}

TEST(GeracaoEntidades, AMunicipalityCodeOtherThanThreeDigitsIsRefusedBeforeAnythingIsWritten)
{
    AmbienteGeracao amb;
    const QString tresDigitos = QStringLiteral("O Código do Município deve ter três algarismos (por exemplo 057)!");
    struct Caso {
        const char *codigo;
        bool aceito;
    };
    // Each of these was once cut or cleaned into another municipality's code on every line.
    const Caso casos[] = {
        {"1 41", false}, {"14é1", false}, {"1234", false}, {"41", false}, {"14A", false}, {"0141", false},
        {"141", true},   {" 057 ", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        QDir(amb.saida.path()).removeRecursively();
        QDir().mkpath(amb.saida.path());
        amb.tela->Edit(QStringLiteral("EdMunicipio"))->setText(QString::fromUtf8(c.codigo));
        EXPECT_EQ(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true), c.aceito);
        ASSERT_FALSE(amb.Mensagens().isEmpty());
        EXPECT_EQ(amb.Mensagens().first() == tresDigitos, !c.aceito) << amb.Mensagens().first().toStdString();
        // Refused before the output folder is made.
        EXPECT_EQ(QFileInfo::exists(QDir(amb.saida.path()).filePath(QStringLiteral("PAAAA"))), c.aceito);
    }
    // An empty code keeps its own message.
    amb.tela->Edit(QStringLiteral("EdMunicipio"))->setText(QString());
    EXPECT_FALSE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true));
    EXPECT_EQ(amb.Mensagens(), QStringList{"É Necessário escolher um Código de Municipio!"});
}

// Ctrl+C, the system's request to end and a closed terminal or session (which once killed the
// run, leaving a temporary file and the folder's lock) all press "Cancelar" on a headless run:
// the file being written is finished, then the run stops as interrupted, leaving no temporary
// file and no lock (and not the month written whole, as a run the signal did not stop). Each
// signal goes to a gerasim of its own, once it has written its first file: one the program does
// not handle fails its case, and the others still run.
TEST(GeracaoExecucao, CtrlCOnAHeadlessRunStopsItOnceTheFileBeingWrittenIsWhole)
{
    TestDatabase base{2026};
    demo::GeraBaseDemo(base.conexao(), 2026, 1);
    base.conexao().close();
    QTemporaryDir exe, saida;
    EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
    QDir pasta(QDir(saida.path()).filePath(QStringLiteral("PAAAA")));
    const QStringList argumentos{"--config", exe.path(), "--pasta", saida.path(), "--mes", "01", "--entidade", "1", "--municipio", "141"};
    auto arquivos = [&] {
        QHash<QString, QByteArray> a;
        for (const QString &nome : pasta.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            QFile f(pasta.filePath(nome));
            a.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return a;
    };
    // The month's every file, from a run left alone.
    const ResultadoPrograma inteira = ExecutaPrograma(QStringLiteral(GERASIM_EXE), argumentos);
    ASSERT_TRUE(inteira.codigo == 0 || inteira.codigo == 3) << inteira.saida.toStdString();
    const auto completos = arquivos();
    ASSERT_GT(completos.size(), 10);

    for (const SinalDeTermino &c : SinaisDeTermino()) {
        SCOPED_TRACE(c.diz);
        pasta.removeRecursively();
        QProcess gerasim;
        gerasim.setProcessChannelMode(QProcess::MergedChannels);
        gerasim.start(QStringLiteral(GERASIM_EXE), argumentos);
        // The run's files take their names together when it ends: it has written its first
        // file once a second is under way, under its temporary name.
        ASSERT_TRUE(EsperaQue(gerasim, [&] {
            int emCurso = 0;
            for (const QString &nome : pasta.entryList(QDir::Files))
                if (ArquivoInteiro::EhTemporario(nome) && completos.contains(nome.section(QLatin1Char('.'), 0, -3)))
                    ++emCurso;
            return emCurso >= 2;
        })) << gerasim.readAll().toStdString();
        EnviaSinal(gerasim, c.sinal);
        const ResultadoPrograma r = FimDoPrograma(gerasim);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: %1").arg(QString::fromUtf8(c.diz)))) << r.saida.toStdString();
        // Each file left is whole, as the run left alone wrote it; nothing in part, no lock. The
        // run stopped: the month is not all there.
        const auto deixados = arquivos();
        EXPECT_LT(deixados.size(), completos.size());
        for (auto it = deixados.cbegin(); it != deixados.cend(); ++it) {
            EXPECT_TRUE(completos.contains(it.key())) << it.key().toStdString();
            EXPECT_TRUE(it.value() == completos.value(it.key())) << it.key().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"))));
    }
}

TEST(GeracaoExecucao, AFolderWithoutFinalSeparatorGetsItsSubFolderInside)
{
    AmbienteGeracao amb;
    amb.tela->Edit(QStringLiteral("EdCaminho"))->setText(amb.saida.path());  // no trailing "/"
    ASSERT_TRUE(amb.Gera(QStringLiteral("01"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true));
    EXPECT_TRUE(amb.Existe(QStringLiteral("GE202601.BAS")));
    EXPECT_EQ(amb.motor->_PathMES, amb.saida.path() + QStringLiteral("/PAAAA/"));
    EXPECT_EQ(amb.motor->CodOrgaoTCE, QStringLiteral("01"));  // VORNE_REC "0102": organ, then unit
    EXPECT_EQ(amb.motor->CodUnidaTCE, QStringLiteral("02"));
}

// A run only reads, in one transaction: the catalogue look-ups of the tables its writers meet
// read in it too. A transaction each would cost some forty starts and commits, each written to
// disk at once, more than the reading of a quiet month.
TEST(GeracaoExecucao, AWholeMonthStartsOneTransaction)
{
    AmbienteGeracao amb;
    const auto sonda = amb.base.novaConexao();
    auto proxima = [&] {
        fb::Statement st(*sonda, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE"));
        st.execute();
        st.next();
        const long long n = st.value(0).toLongLong();
        st.close();
        return n;
    };
    QStringList grupos;
    for (const char *g : GruposSIM())
        grupos << QString::fromLatin1(g).mid(5);
    const long long antes = proxima();
    ASSERT_TRUE(amb.Gera(QStringLiteral("02"), QStringLiteral("PR"), QStringLiteral("1"), grupos, true));
    ASSERT_GT(amb.Lista().size(), 50);
    EXPECT_EQ(proxima() - antes, 2);  // the run's, and the second look at the counter
}

TEST(GeracaoExecucao, TheDemoMonthWritesEveryFileOfTheBalanceGroup)
{
    // The accounting trial balances have no checkbox: the demo's ledger fills all four, and no
    // file of the group is listed as not generated by this module.
    AmbienteGeracao amb;
    ASSERT_TRUE(amb.Gera(QStringLiteral("03"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAL")}, true));
    QStringList contabeis;
    for (const QString &l : amb.Lista()) {
        EXPECT_FALSE(l.endsWith(QLatin1String(":4:0"))) << l.toStdString();
        if (l.startsWith(QLatin1String("BC")) || l.startsWith(QLatin1String("BB")) || l.startsWith(QLatin1String("BE")) ||
            l.startsWith(QLatin1String("BA")))
            contabeis << l.section(QLatin1Char(':'), 0, 1);
    }
    EXPECT_EQ(contabeis, (QStringList{"BC202603.BAL:1", "BB202603.BAL:1", "BE202603.BAL:1", "BA202603.BAL:1"}));
}

}  // namespace
