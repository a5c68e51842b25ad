// The headless run as a script sees it: its exit code and what it prints.
#include "AmbienteGeracao.h"
#include "DadosDemo.h"
#include "DiscosTeste.h"
#include "ProgramaTeste.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The demo municipality's database and a Kelvro.ini for it, and gerasim run on them.
class GeraSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();  // the program attaches on its own
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
    }

    using Resultado = ResultadoPrograma;
    // A run of January for the city hall with the basic registers; an option given here takes
    // the place of its default (gerasim refuses an option given twice).
    Resultado Executa(const QStringList &argumentos) { return ExecutaPrograma(QStringLiteral(GERASIM_EXE), Argumentos(argumentos)); }
    QStringList Argumentos(const QStringList &argumentos) const
    {
        QStringList args{"--config", exe.path(), "--pasta", saida.path(), "--mes", "01", "--responsavel", "PR",
                         "--entidade", "1", "--municipio", "141", "--grupos", "BAS"};
        for (qsizetype i = 0; i < argumentos.size(); ++i) {
            const QString &opcao = argumentos[i];
            if (opcao == u"--sem-consolidar" || i + 1 == argumentos.size()) {
                args << opcao;
                continue;
            }
            const QString valor = argumentos[++i];
            if (const qsizetype j = args.indexOf(opcao); j >= 0)
                args[j + 1] = valor;
            else
                args << opcao << valor;
        }
        return args;
    }
    QString Pasta() const { return QDir(saida.path()).filePath(QStringLiteral("PAAAA")); }
    QStringList Arquivos() const { return QDir(Pasta()).entryList(QDir::Files | QDir::System, QDir::Name); }

    QTemporaryDir exe;
    QTemporaryDir saida;
    TestDatabase base{2026};
};

// A lock file's lines as a run writes them: process, program, computer (then the machine and
// boot ids, left out here, the system's user and the user the program was started for).
QByteArray LinhasDeTrava(qint64 processo, const QString &programa, const QString &computador, const QString &usuario = {},
                         const QString &usuarioDoPrograma = {})
{
    QByteArray linhas = QByteArray::number(processo) + '\n' + programa.toUtf8() + '\n' + computador.toUtf8() + '\n';
    if (!usuario.isEmpty() || !usuarioDoPrograma.isEmpty())
        linhas += "\n\n" + usuario.toUtf8() + '\n' + usuarioDoPrograma.toUtf8() + '\n';
    return linhas;
}

bool GravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return QDir().mkpath(QFileInfo(caminho).path()) && f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(conteudo) == conteudo.size();
}

// ", do usuário root": the user a refusal names for a program of this computer run by this test.
QString DoUsuario()
{
    const struct passwd *registro = ::getpwuid(::geteuid());
    return registro ? QStringLiteral(", do usuário ") + QString::fromLocal8Bit(registro->pw_name) : QString();
}

// A refusal by another gerasim of this computer names it and its user, and does not advise
// deleting its lock: it is running.
bool NomeiaOutroGerasimDestaMaquina(const QString &saida)
{
    return saida.contains(QStringLiteral("Ela é do gerasim%1, neste computador.\nAguarde o fim dela").arg(DoUsuario())) &&
           !saida.contains(QStringLiteral("apague"));
}

// An idle program of this computer under one of the suite's names ("pralm", "gerasim"): what a
// lock names while that program holds it.
class ProgramaOcioso {
public:
    explicit ProgramaOcioso(const QString &nome)
    {
        const QString executavel = QDir(pasta_.path()).filePath(nome);
        QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), executavel);
        QFile::setPermissions(executavel, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        processo_.start(executavel, {QStringLiteral("600")});
        processo_.waitForStarted();
    }
    ~ProgramaOcioso()
    {
        processo_.kill();
        processo_.waitForFinished();
    }
    qint64 Processo() const { return processo_.processId(); }

private:
    QTemporaryDir pasta_;
    QProcess processo_;
};

// Counts the looks other programs take at a file: each time one closes it unwritten.
class LeiturasDe {
public:
    explicit LeiturasDe(const QString &arquivo) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(arquivo).constData(), IN_CLOSE_NOWRITE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LeiturasDe()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LeiturasDe(const LeiturasDe &) = delete;
    LeiturasDe &operator=(const LeiturasDe &) = delete;

    bool Vigiando() const { return fd_ >= 0; }
    int Novas()
    {
        int n = 0;
        alignas(inotify_event) char area[4096];
        for (ssize_t lidos; (lidos = ::read(fd_, area, sizeof area)) > 0;)
            for (const char *p = area; p < area + lidos; p += sizeof(inotify_event) + reinterpret_cast<const inotify_event *>(p)->len)
                ++n;
        return n;
    }

private:
    int fd_;
};

TEST_F(GeraSim, TheExitCodeTellsSuccessFindingsFailureAndWrongArguments)
{
    // The screen's saved choices are the screen's: a run from a script leaves them alone.
    const QString parametros = QDir(base.pasta()).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini"));
    const QByteArray escolhas = "[PRALM]\r\nCAMINHO=C:\\SIM\\\r\nEMPRESA=2\r\n";
    {
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(escolhas);
    }
    struct Caso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *diz;
        bool gravou;  // says where the files are
    };
    const char *grupos = "Os grupos são: BAS,ORC,BAL,DCR,LCO,OSC,DCD,CRD,OUT,OSE,CPF,RPP,PAT,CTR.";
    const Caso casos[] = {
        // Sending "A" leaves out the extra-budget accounts, the demo's only finding.
        {"sem achados", {"--envio", "A"}, 0, "Arquivos Gerados Com Sucesso!", true},
        {"com achados", {"--envio", "X"}, 3, "A CONTA NÃO FOI PARAMETRIZADA.", true},
        {"recusada", {"--responsavel", "CA", "--sem-consolidar"}, 1,
         "A geração não foi concluída: A Entidade Selecionada não é do Tipo \"CÂMARA\" como especificado.", false},
        {"mês", {"--mes", "13"}, 2, "Mês inválido: \"13\" (--mes: 00 a 12).", false},
        {"município de quatro algarismos", {"--municipio", "1234"}, 2, "Município inválido: \"1234\"", false},
        {"município com letras", {"--municipio", "1A"}, 2, "Município inválido: \"1A\"", false},
        {"entidade com letras", {"--entidade", "abc"}, 2, "Entidade inválida: \"abc\"", false},
        {"entidade zero", {"--entidade", "0"}, 2, "Entidade inválida: \"0\"", false},
        {"grupos desconhecidos", {"--grupos", "FOO,bas,BAR"}, 2, "Grupo desconhecido: FOO, BAR.", false},
        {"grupos vazios", {"--grupos", ""}, 2, "Nenhum grupo informado em --grupos.", false},
        // An empty value once ran month 00 under January's names, or wrote into the current folder.
        {"mês vazio", {"--mes", ""}, 2, "A opção --mes está sem valor.", false},
        {"pasta vazia", {"--pasta", ""}, 2, "A opção --pasta está sem valor.", false},
        {"pasta em branco", {"--pasta", "  "}, 2, "A opção --pasta está sem valor.", false},
        {"configuração vazia", {"--config", ""}, 2, "A opção --config está sem valor.", false},
        {"pasta dos relatórios vazia", {"--pdf", ""}, 2, "A opção --pdf está sem valor.", false},
        {"entidade vazia", {"--entidade", ""}, 2, "A opção --entidade está sem valor.", false},
        // An entity the screen's lookup could not offer, whether the run would consult it or not.
        {"entidade fora da base", {"--entidade", "999999"}, 2,
         "Entidade não encontrada: 999999 não está cadastrada na base de dados (TABEMPRESA) do exercício.", false},
        {"entidade fora da base, sem consolidar", {"--entidade", "999999", "--sem-consolidar"}, 2,
         "Entidade não encontrada: 999999", false},
        {"opção desconhecida", {"--mez", "01"}, 2, "Opção desconhecida: --mez.", false},
        {"argumento a mais", {"--mes", "01", "03"}, 2, "Argumento não reconhecido: \"03\"", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado r = Executa(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz))) << r.saida.toStdString();
        EXPECT_EQ(r.saida.contains(QStringLiteral("Arquivos gravados em")), c.gravou) << r.saida.toStdString();
        if (QString::fromUtf8(c.nome).startsWith(QStringLiteral("grupos")))
            EXPECT_TRUE(r.saida.contains(QString::fromUtf8(grupos))) << r.saida.toStdString();
    }
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), escolhas);
}

// A choice none of the screen's items begins with is a wrong argument naming its option, told
// before anything is opened or made (the output and report folders were once made first).
TEST_F(GeraSim, AChoiceThatIsNoneOfTheScreensIsRefusedNamingItsOptionBeforeAnythingIsMade)
{
    QTemporaryDir fora;
    const QString pasta = QDir(fora.path()).filePath(QStringLiteral("saida"));
    const QString pdf = QDir(fora.path()).filePath(QStringLiteral("pdf"));
    const struct {
        const char *opcao, *valor, *diz;
    } casos[] = {
        {"--mes", "13", "Mês inválido: \"13\" (--mes: 00 a 12)."},
        {"--responsavel", "XX", "Responsável inválido: \"XX\" (--responsavel: PR, CA ou UG)."},
        {"--envio", "Z", "Tipo de envio inválido: \"Z\" (--envio: X, O, M, E ou A)."},
        {"--balancete", "Q", "Tipo de balancete inválido: \"Q\" (--balancete: C, P ou G)."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.opcao);
        const Resultado r = Executa({"--pasta", pasta, "--pdf", pdf, c.opcao, c.valor});
        EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz))) << r.saida.toStdString();
        EXPECT_TRUE(QDir(fora.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

// An entity is one of the database's by its very code: one between two of the database's codes
// is none of them (a check by order once took it for the next one, and the run failed later
// instead of naming it).
TEST_F(GeraSim, AnEntityBetweenTwoOfTheDatabasesIsNotOneOfThem)
{
    {
        const auto c = base.novaConexao();
        c->executeImmediate(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, PODER) "
                                           "SELECT 50, 'AUTARQUIA DE TESTE', 99, PODER FROM TABEMPRESA WHERE EMPRESA = 1"));
        c->close();
    }
    for (const char *entidade : {"4", "49"}) {
        SCOPED_TRACE(entidade);
        const Resultado r = Executa({"--entidade", entidade});
        EXPECT_EQ(r.codigo, 2) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Entidade não encontrada: %1 não está cadastrada").arg(entidade))) << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Pasta()));
    }
}

// A second run into a folder that a run is writing is refused and touches nothing there, the
// running one's temporary files included, however long that run has been going; the folder is
// free again when that run ends, and the temporary files a killed run left go with the next run.
TEST_F(GeraSim, AFolderAnotherRunWritesIntoIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    const QString trava = QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK"));
    const QString temporario = QStringLiteral("GE202601.BAS.0123abcd.parcial");
    {
        QFile f(QDir(Pasta()).filePath(temporario));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"101\",\"141\"\r\n");
    }
    // The run in the way is named, and what to do: a run of this computer is running (its
    // lock is not to be deleted), one of another computer may have ended there unseen.
    auto recusada = [&](const QString &computador, qint64 processo, const QString &quem, const QString &seTerminou) {
        const Resultado r = Executa({});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: Outra geração de arquivos está gravando na pasta (%1/) "
                                                    "(computador %2, processo %3).\n%4\nAguarde o fim dela ou escolha outra pasta: "
                                                    "duas gerações na mesma pasta misturariam os arquivos.%5\n")
                                         .arg(Pasta(), computador, QString::number(processo), quem, seTerminou)))
            << r.saida.toStdString();
        EXPECT_EQ(Arquivos(), (QStringList{temporario, "PRALM_GERACAO.LCK"}));
    };
    {
        QLockFile outraGeracao(trava);
        ASSERT_TRUE(outraGeracao.tryLock(0));
        recusada(QSysInfo::machineHostName(), QCoreApplication::applicationPid(),
                 QStringLiteral("Ela é do programa %1%2, neste computador.")
                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), DoUsuario()),
                 QString());
    }
    // A run on another computer that shares the folder, going for an hour: its lock is not
    // taken for abandoned by its age.
    {
        QFile outroComputador(trava);
        ASSERT_TRUE(outroComputador.open(QIODevice::WriteOnly));
        outroComputador.write("4194303\ngerasim\nOUTRO-PC\n");
        ASSERT_TRUE(outroComputador.flush());  // the date set after the last write
        ASSERT_TRUE(outroComputador.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    recusada(QStringLiteral("OUTRO-PC"), 4194303, QStringLiteral("Ela é do gerasim, no computador OUTRO-PC."),
             QStringLiteral("\nSe nenhuma geração estiver em andamento no computador OUTRO-PC, apague o arquivo %1.").arg(trava));
    // The lock a run on this computer left when it was killed does not hold the folder.
    {
        QFile abandonada(trava);
        ASSERT_TRUE(abandonada.open(QIODevice::WriteOnly | QIODevice::Truncate));
        abandonada.write(QStringLiteral("4194303\ngerasim\n%1\n").arg(QSysInfo::machineHostName()).toUtf8());
    }
    const Resultado r = Executa({});
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_TRUE(Arquivos().contains(QStringLiteral("GE202601.BAS")));
    EXPECT_FALSE(Arquivos().contains(temporario));  // what the killed run left
    EXPECT_FALSE(Arquivos().contains(QStringLiteral("PRALM_GERACAO.LCK")));  // released with the run
}

// Two runs of one month started together into one folder, one consolidated and one not (their
// files differ), from two program folders: whatever the timing, each file left is whole and one
// run's own, never a mixture, and a run that was refused says why.
TEST_F(GeraSim, TwoRunsStartedTogetherNeverMixTheirFiles)
{
    // Two installations (each its own working files) on one share.
    QTemporaryDir outraConfig;
    EscreveKelvroLocal(outraConfig.path(), QStringLiteral("2026"), base.pasta());
    const QStringList grupos{"--grupos", "BAS,BAL"};
    const QStringList consolidada = grupos;
    const QStringList separada = grupos + QStringList{"--sem-consolidar", "--config", outraConfig.path()};
    // Each run alone first, for what its files are.
    auto conteudos = [&] {
        QHash<QString, QByteArray> c;
        for (const QString &nome : Arquivos()) {
            QFile f(QDir(Pasta()).filePath(nome));
            c.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return c;
    };
    ASSERT_EQ(Executa(consolidada).codigo, 3);
    const auto deUma = conteudos();
    QDir(Pasta()).removeRecursively();
    ASSERT_EQ(Executa(separada).codigo, 3);
    const auto daOutra = conteudos();
    QDir(Pasta()).removeRecursively();
    ASSERT_NE(deUma.value(QStringLiteral("BD202601.BAL")), daOutra.value(QStringLiteral("BD202601.BAL")));

    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        Resultado a, b;
        std::thread primeira([&] { a = Executa(consolidada); });
        b = Executa(separada);
        primeira.join();
        for (const Resultado *r : {&a, &b}) {
            EXPECT_TRUE(r->codigo == 3 || (r->codigo == 1 && r->saida.contains(QStringLiteral("Outra geração de arquivos está gravando na pasta")) &&
                                           NomeiaOutroGerasimDestaMaquina(r->saida)))
                << r->saida.toStdString();
        }
        EXPECT_TRUE(a.codigo == 3 || b.codigo == 3);
        const auto deixados = conteudos();
        ASSERT_FALSE(deixados.isEmpty());
        for (auto it = deixados.cbegin(); it != deixados.cend(); ++it)
            EXPECT_TRUE(it.value() == deUma.value(it.key()) || it.value() == daOutra.value(it.key())) << it.key().toStdString();
        QDir(Pasta()).removeRecursively();
    }
}

// A run that stops after an earlier one of the month says how many of the folder's files are
// the earlier run's; the folder in the way is the one named.
TEST_F(GeraSim, ARunThatDoesNotEndTellsOfTheEarlierRunsFiles)
{
    ASSERT_EQ(Executa({}).codigo, 3);
    const QStringList antes = Arquivos();
    ASSERT_TRUE(antes.contains(QStringLiteral("OR202601.BAS")));
    // A folder where the first file of the run goes.
    const QString noCaminho = QDir(Pasta()).filePath(QStringLiteral("OR202601.BAS"));
    ASSERT_TRUE(QFile::remove(noCaminho));
    ASSERT_TRUE(QDir().mkdir(noCaminho));

    const Resultado r = Executa({});
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: A pasta %1 está no lugar do arquivo a gravar")
                                     .arg(QDir::toNativeSeparators(noCaminho))))
        << r.saida.toStdString();
    // No line of a box runs into the next.
    EXPECT_TRUE(r.saida.contains(QStringLiteral("O seguinte erro ocorreu...\nErro:A pasta"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Atenção: A geração não terminou: a pasta (%1/) ainda tem %2 arquivos deste mês de uma "
                                                "geração anterior")
                                     .arg(Pasta())
                                     .arg(antes.size() - 1)))
        << r.saida.toStdString();
    EXPECT_EQ(Arquivos().size(), antes.size() - 1);
}

// The months of the SIM files a cover letter lists ("202601"), and the month of a label.
QStringList MesesDoOficio(const QString &pdf)
{
    QStringList meses;
    static const QRegularExpression nome(QStringLiteral("[A-Z]{2}2026(\\d\\d)\\.BAS"));
    for (auto it = nome.globalMatch(TextoDoPdf(pdf)); it.hasNext();)
        meses << QStringLiteral("2026") + it.next().captured(1);
    meses.removeDuplicates();
    return meses;
}
QString MesDaEtiqueta(const QString &pdf)
{
    const QString texto = TextoDoPdf(pdf);
    return texto.contains(QStringLiteral("Janeiro/2026")) ? QStringLiteral("202601")
           : texto.contains(QStringLiteral("Março/2026")) ? QStringLiteral("202603")
                                                          : texto;
}

const QStringList kRelatorios{"Etiqueta.pdf", "Oficio.pdf", "Relatorio_Erros.pdf"};

// Each report's bytes, by name.
QHash<QString, QByteArray> Relatorios(const QString &pasta)
{
    QHash<QString, QByteArray> r;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files)) {
        QFile f(QDir(pasta).filePath(nome));
        r.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return r;
}

// The names a refusal gives of the run in the way: this test's process on this computer.
QString EstaMaquina()
{
    return QStringLiteral("(computador %1, processo %2)").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid());
}

// Two runs from one program folder (one --config) share the working files their reports are
// printed from: while one holds them, another is refused before it writes anything, saying who
// holds them, and writes no report.
TEST_F(GeraSim, TheWorkingFilesAreOneRunsAtATime)
{
    QTemporaryDir pdf;
    QFile oficio(QDir(exe.path()).filePath(QStringLiteral("DOC_OFICIO.XML")));
    ASSERT_TRUE(oficio.open(QIODevice::WriteOnly));
    oficio.write("<o ofício de outra geração/>");
    oficio.close();
    {
        QLockFile outraGeracao(QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK")));
        ASSERT_TRUE(outraGeracao.tryLock(0));
        const Resultado r = Executa({"--pdf", pdf.path()});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: Outra geração de arquivos está usando os arquivos de "
                                                    "trabalho (LOG_ERROS.XML, DOC_OFICIO.XML, DOC_ENTIDADE.XML, LISTA_ARQUIVOS.XML, "
                                                    "DOC_ETIQUETA.XML) da pasta (%1/) %2.")
                                         .arg(exe.path(), EstaMaquina())))
            << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Pasta()));
        EXPECT_TRUE(Relatorios(pdf.path()).isEmpty());
        ASSERT_TRUE(oficio.open(QIODevice::ReadOnly));
        EXPECT_EQ(oficio.readAll(), QByteArray("<o ofício de outra geração/>"));
        oficio.close();
    }
    // Free again, the run has them and prints its own.
    const Resultado r = Executa({"--pdf", pdf.path()});
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_EQ(MesesDoOficio(QDir(pdf.path()).filePath(QStringLiteral("Oficio.pdf"))), QStringList{"202601"});
    EXPECT_FALSE(QFileInfo::exists(QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"))));
}

// Two runs of different months from one program folder, each into its own output and report
// folders, started together: a run that ran prints its own month's cover letter and label, never
// the other's; the other was refused for the working files.
TEST_F(GeraSim, TwoRunsFromOneProgramFolderNeverMixTheirCoverLetters)
{
    QTemporaryDir saida2, pdf1, pdf3;
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        Resultado a, b;
        std::thread primeira([&] { a = Executa({"--pdf", pdf1.path()}); });
        b = Executa({"--mes", "03", "--pasta", saida2.path(), "--pdf", pdf3.path()});
        primeira.join();
        EXPECT_TRUE(a.codigo == 3 || b.codigo == 3);
        const struct {
            const Resultado &r;
            QString pdf, mes;
        } runs[] = {{a, pdf1.path(), QStringLiteral("202601")}, {b, pdf3.path(), QStringLiteral("202603")}};
        for (const auto &run : runs) {
            if (run.r.codigo == 3) {
                EXPECT_EQ(MesesDoOficio(QDir(run.pdf).filePath(QStringLiteral("Oficio.pdf"))), QStringList{run.mes});
                EXPECT_EQ(MesDaEtiqueta(QDir(run.pdf).filePath(QStringLiteral("Etiqueta.pdf"))), run.mes);
            } else {
                EXPECT_EQ(run.r.codigo, 1) << run.r.saida.toStdString();
                EXPECT_TRUE(run.r.saida.contains(QStringLiteral("Outra geração de arquivos está usando os arquivos de trabalho")) &&
                            NomeiaOutroGerasimDestaMaquina(run.r.saida))
                    << run.r.saida.toStdString();
                EXPECT_TRUE(Relatorios(run.pdf).isEmpty());
            }
        }
        for (const QString &pasta : {pdf1.path(), pdf3.path()})
            for (const QString &nome : QDir(pasta).entryList(QDir::Files))
                QFile::remove(QDir(pasta).filePath(nome));
    }
}

// A run that did not run writes no report: the report folder keeps the last run's reports
// whole, whatever refused this one.
TEST_F(GeraSim, ARefusedRunLeavesTheReportFolderAsItWas)
{
    QTemporaryDir pdf, outraConfig;
    EscreveKelvroLocal(outraConfig.path(), QStringLiteral("2026"), base.pasta());
    ASSERT_EQ(Executa({"--pdf", pdf.path()}).codigo, 3);
    const auto antes = Relatorios(pdf.path());
    ASSERT_EQ(QStringList(antes.keys()).size(), kRelatorios.size());

    struct Caso {
        const char *nome;
        QStringList argumentos;
        const char *diz;
    };
    const Caso casos[] = {
        {"pasta de saída em uso", {"--config", outraConfig.path()}, "Outra geração de arquivos está gravando na pasta"},
        {"entidade de outro tipo", {"--responsavel", "CA", "--sem-consolidar"},
         "A Entidade Selecionada não é do Tipo \"CÂMARA\" como especificado."},
        {"consolidar sem ser prefeitura", {"--responsavel", "UG"}, "Consolidar somente se for Tipo \"PREFEITURA\"."},
    };
    QLockFile outraGeracao(QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (QString::fromUtf8(c.nome).startsWith(QStringLiteral("pasta")))
            ASSERT_TRUE(outraGeracao.tryLock(0));
        const Resultado r = Executa(QStringList{"--pdf", pdf.path()} + c.argumentos);
        outraGeracao.unlock();
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.diz))) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("Relatórios não gravados: a geração foi recusada antes de gravar; os relatórios "
                                                    "da pasta %1 ficaram como estavam.")
                                         .arg(pdf.path())))
            << r.saida.toStdString();
        EXPECT_TRUE(Relatorios(pdf.path()) == antes);
    }
}

// One report folder for two runs: while one run holds it, another is refused before it runs,
// saying who holds it, and the folder keeps one run's reports.
TEST_F(GeraSim, AReportFolderAnotherRunWritesIntoIsRefused)
{
    QTemporaryDir pdf;
    {
        QLockFile outraGeracao(QDir(pdf.path()).filePath(QStringLiteral("PRALM_RELATORIOS.LCK")));
        ASSERT_TRUE(outraGeracao.tryLock(0));
        const Resultado r = Executa({"--pdf", pdf.path()});
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: Outra geração de arquivos está gravando relatórios "
                                                    "na pasta (%1/) %2.")
                                         .arg(pdf.path(), EstaMaquina())))
            << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Pasta()));
        EXPECT_EQ(QDir(pdf.path()).entryList(QDir::Files), QStringList{"PRALM_RELATORIOS.LCK"});
    }
    // Two runs of two installations, each into its own output folder, one report folder.
    QTemporaryDir outraConfig, saida2;
    EscreveKelvroLocal(outraConfig.path(), QStringLiteral("2026"), base.pasta());
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        Resultado a, b;
        std::thread primeira([&] { a = Executa({"--pdf", pdf.path()}); });
        b = Executa({"--config", outraConfig.path(), "--mes", "03", "--pasta", saida2.path(), "--pdf", pdf.path()});
        primeira.join();
        for (const Resultado *r : {&a, &b})
            EXPECT_TRUE(r->codigo == 3 || (r->codigo == 1 && r->saida.contains(QStringLiteral("está gravando relatórios na pasta")) &&
                                           NomeiaOutroGerasimDestaMaquina(r->saida)))
                << r->saida.toStdString();
        ASSERT_TRUE(a.codigo == 3 || b.codigo == 3);
        EXPECT_EQ(QDir(pdf.path()).entryList(QDir::Files), kRelatorios);
        const QStringList oficio = MesesDoOficio(QDir(pdf.path()).filePath(QStringLiteral("Oficio.pdf")));
        ASSERT_EQ(oficio.size(), 1);
        EXPECT_EQ(MesDaEtiqueta(QDir(pdf.path()).filePath(QStringLiteral("Etiqueta.pdf"))), oficio.first());
        // The reports are those of the run that ended with them.
        EXPECT_EQ(oficio.first() == u"202601" ? a.codigo : b.codigo, 3);
    }
}

// A run holds its report folder until its three reports are written: another run into the
// folder meanwhile is refused naming it, and the folder ends with one run's whole set. The first
// run is held while it prints its reports, at a file it reads then (the cover letter's texts),
// until the second has ended; the second has a database of its own, so as to wait on nothing of
// the held run's but the folder.
TEST_F(GeraSim, AReportFolderIsHeldUntilAllItsReportsAreWritten)
{
    TestDatabase outraBase{2026};
    demo::GeraBaseDemo(outraBase.conexao(), 2026, 1);
    outraBase.conexao().close();
    QTemporaryDir outraConfig, outraSaida, pdf;
    EscreveKelvroLocal(outraConfig.path(), QStringLiteral("2026"), outraBase.pasta());
    ArquivoEmEspera espera(QDir(base.pasta()).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini")));
    ASSERT_TRUE(espera.Criado());
    QProcess primeira;
    primeira.setProcessChannelMode(QProcess::MergedChannels);
    primeira.start(QStringLiteral(GERASIM_EXE), Argumentos({"--pdf", pdf.path()}));
    ASSERT_TRUE(espera.EsperaLeitura(primeira)) << primeira.readAll().toStdString();
    const qint64 processo = primeira.processId();
    // Half-way through its reports: none of them is in place yet.
    EXPECT_EQ(QDir(pdf.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    const Resultado segunda = ExecutaPrograma(QStringLiteral(GERASIM_EXE),
                                              Argumentos({"--config", outraConfig.path(), "--pasta", outraSaida.path(), "--mes", "03",
                                                          "--envio", "A", "--pdf", pdf.path()}));
    ASSERT_TRUE(espera.ServeAteOFim(primeira));
    const Resultado r = FimDoPrograma(primeira);
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_EQ(segunda.codigo, 1) << segunda.saida.toStdString();
    EXPECT_TRUE(segunda.saida.contains(QStringLiteral("Outra geração de arquivos está gravando relatórios na pasta (%1/) "
                                                      "(computador %2, processo %3).")
                                           .arg(pdf.path(), QSysInfo::machineHostName(), QString::number(processo))))
        << segunda.saida.toStdString();
    // The first run's three, January's (with the demo's finding).
    ASSERT_EQ(QDir(pdf.path()).entryList(QDir::Files), kRelatorios);
    EXPECT_EQ(MesesDoOficio(QDir(pdf.path()).filePath(QStringLiteral("Oficio.pdf"))), QStringList{"202601"});
    EXPECT_EQ(MesDaEtiqueta(QDir(pdf.path()).filePath(QStringLiteral("Etiqueta.pdf"))), QStringLiteral("202601"));
    EXPECT_TRUE(TextoDoPdf(QDir(pdf.path()).filePath(QStringLiteral("Relatorio_Erros.pdf"))).contains(QStringLiteral("A CONTA NÃO FOI PARAMETRIZADA")));
}

// A run that finds the lock of a run that has created it and not yet written it (that run
// holds it meanwhile, as a run does from creating it) waits for it to be written: it is refused
// naming that run, and never goes on without the lock it asked for. The other run names itself
// only after this one has looked at its lock a few times.
TEST_F(GeraSim, ALockBeingWrittenIsWaitedForAndItsWriterNamed)
{
    QTemporaryDir pdf;
    const struct {
        const char *nome;
        QString trava;
        const char *uso;
    } casos[] = {
        {"pasta de saída", QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK")), "está gravando na pasta"},
        {"arquivos de trabalho", QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK")),
         "está usando os arquivos de trabalho"},
        {"pasta dos relatórios", QDir(pdf.path()).filePath(QStringLiteral("PRALM_RELATORIOS.LCK")),
         "está gravando relatórios na pasta"},
    };
    const QByteArray estaGeracao = LinhasDeTrava(QCoreApplication::applicationPid(),
                                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                                 QSysInfo::machineHostName());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.trava).path()));
        const int fd = ::open(QFile::encodeName(c.trava).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        LeiturasDe leituras(c.trava);
        ASSERT_TRUE(leituras.Vigiando());
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(GERASIM_EXE), Argumentos({"--pdf", pdf.path()}));
        for (int vistas = 0; vistas < 4 && !run.waitForFinished(10);)
            vistas += leituras.Novas();
        const bool gravada = ::pwrite(fd, estaGeracao.constData(), size_t(estaGeracao.size()), 0) == estaGeracao.size();
        run.waitForFinished(120000);
        const QString saida = QString::fromUtf8(run.readAll());
        ::unlink(QFile::encodeName(c.trava).constData());
        ::close(fd);
        ASSERT_TRUE(gravada);
        EXPECT_EQ(run.exitCode(), 1) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("A geração não foi concluída: Outra geração de arquivos %1").arg(QString::fromUtf8(c.uso))))
            << saida.toStdString();
        EXPECT_TRUE(saida.contains(EstaMaquina())) << saida.toStdString();
        EXPECT_TRUE(Relatorios(pdf.path()).isEmpty());
    }
}

// A lock file that names nobody and that nobody holds was left so (by a program stopped between
// creating and writing it, a full disk, a copy): after a short grace the run takes it over,
// says so, runs, and leaves no lock behind.
TEST_F(GeraSim, AnAbandonedLockThatNamesNobodyIsTakenOverSayingSo)
{
    QTemporaryDir pdf;
    const QString geracao = QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK"));
    const struct {
        const char *nome;
        QString trava;
        QByteArray conteudo;
    } casos[] = {
        {"vazio, na pasta de saída", geracao, QByteArray()},
        {"cortado, nos arquivos de trabalho", QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK")), "4194303\ngera"},
        {"zeros de um disco cheio, na pasta dos relatórios", QDir(pdf.path()).filePath(QStringLiteral("PRALM_RELATORIOS.LCK")),
         QByteArray(4096, '\0')},
        {"outro conteúdo, na pasta de saída", geracao, "[PRALM]\r\nCAMINHO=C:\\SIM\\\r\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(GravaArquivo(c.trava, c.conteudo));
        const Resultado r = Executa({"--pdf", pdf.path()});
        EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("O arquivo de trava %1 estava vazio ou ilegível e nenhum programa o estava "
                                                    "gravando: foi tomado como abandonado (o que resta de um programa interrompido "
                                                    "ao criá-lo, de um disco cheio ou de uma cópia), e a pasta (%2/) foi reservada "
                                                    "para esta geração.")
                                         .arg(c.trava, QFileInfo(c.trava).path())))
            << r.saida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.trava));
        EXPECT_TRUE(Arquivos().contains(QStringLiteral("GE202601.BAS")));
        EXPECT_EQ(QDir(pdf.path()).entryList(QDir::Files), kRelatorios);
        QDir(Pasta()).removeRecursively();
    }

    // Two runs of two installations meet it together: one takes it over, and the other, if it
    // does not come after the first has ended, is refused naming the first; never both at once.
    QTemporaryDir outraConfig;
    EscreveKelvroLocal(outraConfig.path(), QStringLiteral("2026"), base.pasta());
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        ASSERT_TRUE(GravaArquivo(geracao, QByteArray()));
        Resultado a, b;
        std::thread primeira([&] { a = Executa({"--grupos", "BAS,BAL"}); });
        b = Executa({"--config", outraConfig.path(), "--grupos", "BAS,BAL"});
        primeira.join();
        for (const Resultado *r : {&a, &b})
            EXPECT_TRUE(r->codigo == 3 || (r->codigo == 1 && r->saida.contains(QStringLiteral("Outra geração de arquivos está gravando na pasta")) &&
                                           NomeiaOutroGerasimDestaMaquina(r->saida)))
                << r->saida.toStdString();
        EXPECT_TRUE(a.codigo == 3 || b.codigo == 3);
        EXPECT_FALSE(QFileInfo::exists(geracao));
        QDir(Pasta()).removeRecursively();
    }
}

// Who holds the folder and what to do, as the refusal says it. A holder on this computer is
// running (one gone from it does not hold the folder): its program and user are named, with
// what ends its hold, and deleting the lock is never the advice. Deleting is offered only for a
// holder on another computer, once its program there has ended.
TEST_F(GeraSim, ARefusalNamesTheProgramThatHoldsTheFolderAndWhatToDo)
{
    QTemporaryDir pdf;
    const ProgramaOcioso tela(QStringLiteral("pralm")), outroGerasim(QStringLiteral("gerasim"));
    ASSERT_GT(tela.Processo(), 0);
    ASSERT_GT(outroGerasim.Processo(), 0);
    const QString aqui = QSysInfo::machineHostName();
    const QString trabalho = QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"));
    const QString geracao = QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK"));
    const QString relatorios = QDir(pdf.path()).filePath(QStringLiteral("PRALM_RELATORIOS.LCK"));
    const QString usaTrabalho = QStringLiteral("Outra geração de arquivos está usando os arquivos de trabalho (LOG_ERROS.XML, "
                                               "DOC_OFICIO.XML, DOC_ENTIDADE.XML, LISTA_ARQUIVOS.XML, DOC_ETIQUETA.XML) da pasta (%1/) ")
                                    .arg(exe.path());
    const QString outraPastaDoPrograma = QStringLiteral(
        " ou use outra pasta do programa (outra instalação, ou a opção --config do gerasim): duas gerações com os mesmos "
        "arquivos de trabalho misturariam o log, o ofício e a etiqueta de uma com os da outra.");
    const QString telaAberta = QStringLiteral("; a tela mantém a reserva até ser fechada, mesmo depois do fim da geração.\n"
                                              "Feche essa tela");
    const struct {
        const char *nome;
        QString trava;
        QByteArray linhas;
        QString diz;
    } casos[] = {
        {"a tela de geração, deixada aberta neste computador", trabalho, LinhasDeTrava(tela.Processo(), "pralm", aqui),
         usaTrabalho + QStringLiteral("(computador %1, processo %2).\nEla é da tela de geração do programa pralm%3, neste computador")
                           .arg(aqui, QString::number(tela.Processo()), DoUsuario()) +
             telaAberta + outraPastaDoPrograma + QLatin1Char('\n')},
        {"a tela de geração de um usuário do programa, neste computador", trabalho,
         LinhasDeTrava(tela.Processo(), "pralm", aqui, QString(), QStringLiteral("contador")),
         usaTrabalho + QStringLiteral("(computador %1, processo %2).\nEla é da tela de geração do programa pralm, do usuário contador "
                                      "(usuário %3 do sistema), neste computador")
                           .arg(aqui, QString::number(tela.Processo()), DoUsuario().mid(QStringLiteral(", do usuário ").size())) +
             telaAberta + outraPastaDoPrograma + QLatin1Char('\n')},
        {"a tela de geração, em outro computador", trabalho, LinhasDeTrava(4194303, "pralm", "OUTRO-PC", "maria"),
         usaTrabalho +
             QStringLiteral("(computador OUTRO-PC, processo 4194303).\nEla é da tela de geração do programa pralm, do usuário maria, "
                            "no computador OUTRO-PC") +
             telaAberta + outraPastaDoPrograma +
             QStringLiteral("\nSe a tela de geração no computador OUTRO-PC estiver fechada, apague o arquivo %1.\n").arg(trabalho)},
        {"o gerasim deste computador, nos arquivos de trabalho", trabalho, LinhasDeTrava(outroGerasim.Processo(), "gerasim", aqui),
         usaTrabalho + QStringLiteral("(computador %1, processo %2).\nEla é do gerasim%3, neste computador.\nAguarde o fim dela")
                           .arg(aqui, QString::number(outroGerasim.Processo()), DoUsuario()) +
             outraPastaDoPrograma + QLatin1Char('\n')},
        {"o gerasim deste computador, na pasta de saída", geracao, LinhasDeTrava(outroGerasim.Processo(), "gerasim", aqui),
         QStringLiteral("Outra geração de arquivos está gravando na pasta (%1/) (computador %2, processo %3).\nEla é do gerasim%4, "
                        "neste computador.\nAguarde o fim dela ou escolha outra pasta: duas gerações na mesma pasta misturariam "
                        "os arquivos.\n")
             .arg(Pasta(), aqui, QString::number(outroGerasim.Processo()), DoUsuario())},
        {"o gerasim de outro computador, na pasta dos relatórios", relatorios, LinhasDeTrava(4194303, "gerasim", "OUTRO-PC"),
         QStringLiteral("Outra geração de arquivos está gravando relatórios na pasta (%1/) (computador OUTRO-PC, processo 4194303).\n"
                        "Ela é do gerasim, no computador OUTRO-PC.\nAguarde o fim dela ou escolha outra pasta para os relatórios: "
                        "duas gerações na mesma pasta misturariam os relatórios de uma com os da outra.\nSe nenhuma geração "
                        "estiver em andamento no computador OUTRO-PC, apague o arquivo %2.\n")
             .arg(pdf.path(), relatorios)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(GravaArquivo(c.trava, c.linhas));
        const Resultado r = Executa({"--pdf", pdf.path()});
        QFile::remove(c.trava);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: ") + c.diz)) << r.saida.toStdString();
        // Once: the message box that told it is the reason printed.
        EXPECT_EQ(r.saida.count(c.diz.section(QLatin1Char('\n'), 0, 0)), 1) << r.saida.toStdString();
        EXPECT_EQ(r.saida.contains(QStringLiteral("apague")), c.diz.contains(QStringLiteral("OUTRO-PC"))) << r.saida.toStdString();
    }
}

// The screen holds its run's working files until it is closed (it shows and prints that run's
// log, cover letter and label from them): a headless run from the same program folder is
// refused meanwhile, naming this process, and a screen opened meanwhile leaves them.
TEST(GeraSimComTela, AScreensRunHoldsTheWorkingFilesUntilTheScreenCloses)
{
    AmbienteGeracao amb;
    const QString trabalho = QDir(amb.exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"));
    // A run refused before it wrote anything (its folder in use) does not keep them.
    {
        ASSERT_TRUE(QDir().mkpath(QDir(amb.saida.path()).filePath(QStringLiteral("PAAAA"))));
        QLockFile outraGeracao(QDir(amb.saida.path()).filePath(QStringLiteral("PAAAA/PRALM_GERACAO.LCK")));
        ASSERT_TRUE(outraGeracao.tryLock(0));
        ASSERT_FALSE(amb.Gera(QStringLiteral("01"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true));
        EXPECT_FALSE(QFileInfo::exists(trabalho));
    }
    ASSERT_TRUE(amb.Gera(QStringLiteral("01"), QStringLiteral("PR"), QStringLiteral("1"), {QStringLiteral("BAS")}, true));
    auto conteudo = [&](const char *nome) {
        QFile f(QDir(amb.exe.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray oficio = conteudo("DOC_OFICIO.XML");
    ASSERT_TRUE(oficio.contains("GE202601.BAS"));
    QTemporaryDir saida;
    const QStringList argumentos{"--config", amb.exe.path(), "--pasta", saida.path(), "--mes", "03", "--entidade", "1",
                                 "--municipio", "141", "--grupos", "BAS"};
    ResultadoPrograma r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), argumentos);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Outra geração de arquivos está usando os arquivos de trabalho"))) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(EstaMaquina())) << r.saida.toStdString();
    {
        TDM_GerarArquivos outraTela;
        outraTela._ApagaXML();
        // Nor does it write rows of its own over them as it closes.
        outraTela.cdsOficio.CreateDataSet();
        outraTela.cdsOficio.Append();
        outraTela.cdsOficio.Post();
    }
    EXPECT_EQ(conteudo("DOC_OFICIO.XML"), oficio);
    EXPECT_FALSE(conteudo("DOC_ENTIDADE.XML").isEmpty());

    // The screen closed, the next run has them.
    amb.tela.reset();
    amb.motor.reset();
    EXPECT_FALSE(QFileInfo::exists(trabalho));
    r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), argumentos);
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_TRUE(conteudo("DOC_OFICIO.XML").contains("GE202603.BAS"));
}

// A full disk. A run that cannot take its report folder's lock there, or its output folder's,
// does not run (its reports would be written unheld), and says why. One that takes the lock
// but whose reports do not fit names each with the cause, lists none, leaves none behind empty
// or cut, and says it did not end well.
TEST_F(GeraSim, ReportsOnAFullDiskAreNamedAndLeaveNothing)
{
    DiscoPequeno disco(64);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    const QString folga = QDir(disco.Pasta()).filePath(QStringLiteral("folga"));
    ASSERT_TRUE(GravaArquivo(folga, QByteArray(4096, 'x')));  // a page, for a lock later
    {
        QFile enche(QDir(disco.Pasta()).filePath(QStringLiteral("enche")));
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
    }
    const struct {
        const char *nome;
        QStringList argumentos;
        QString pasta;
    } cheias[] = {
        {"pasta dos relatórios", {"--pdf", disco.Pasta()}, disco.Pasta()},
        {"pasta de saída", {"--pasta", disco.Pasta()}, QDir(disco.Pasta()).filePath(QStringLiteral("PAAAA"))},
    };
    for (const auto &c : cheias) {
        SCOPED_TRACE(c.nome);
        const Resultado r = Executa(c.argumentos);
        EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(
            QStringLiteral("A geração não foi concluída: Não foi possível reservar a pasta (%1/) para a geração: disco cheio.\n").arg(c.pasta)))
            << r.saida.toStdString();
        EXPECT_FALSE(r.saida.contains(QStringLiteral("Arquivos gravados em"))) << r.saida.toStdString();
        EXPECT_EQ(QDir(disco.Pasta()).entryList(QDir::Files), (QStringList{"enche", "folga"}));
    }

    ASSERT_TRUE(QFile::remove(folga));
    const Resultado r = Executa({"--pdf", disco.Pasta()});
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Arquivos gravados em"))) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("Relatórios:"))) << r.saida.toStdString();
    for (const char *nome : {"Relatorio_Erros.pdf", "Oficio.pdf", "Etiqueta.pdf"})
        EXPECT_TRUE(r.saida.contains(QStringLiteral("O relatório %1 não foi gravado: disco cheio.")
                                         .arg(QDir(disco.Pasta()).filePath(QString::fromLatin1(nome)))))
            << r.saida.toStdString();
    EXPECT_EQ(QDir(disco.Pasta()).entryList(QDir::Files), QStringList{"enche"});
}

// A signal before the run or while its reports are printed ends the run as interrupted (exit
// code 1), with no lock left and the report folder as it was. The run is held at a file it reads
// at that moment (its Kelvro.ini at the start, the cover letter's texts while it prints), so the
// signal comes where the case says. (SIGHUP once ended the program there, leaving both locks and,
// while it printed, this run's error report beside the earlier run's label without a cover
// letter; Ctrl+C and SIGTERM went to the database client, which shut the connection down.)
TEST_F(GeraSim, ASignalBeforeTheRunOrWhileItsReportsArePrintedEndsItAsInterrupted)
{
    QTemporaryDir pdf;
    // March's reports, from an earlier run.
    ASSERT_EQ(Executa({"--mes", "03", "--pdf", pdf.path()}).codigo, 3);
    const auto antes = Relatorios(pdf.path());
    ASSERT_EQ(QStringList(antes.keys()).size(), kRelatorios.size());
    const struct {
        const char *nome;
        QString arquivo;   // read by the run at that moment
        bool gravaArquivos;  // the run wrote its files before
    } fases[] = {
        {"antes de começar", QDir(exe.path()).filePath(QStringLiteral("Kelvro.ini")), false},
        {"ao imprimir os relatórios", QDir(base.pasta()).filePath(QStringLiteral("ARQ2026/PRALMPARAM.ini")), true},
    };
    for (const auto &fase : fases) {
        for (const SinalDeTermino &s : SinaisDeTermino()) {
            SCOPED_TRACE(std::string(fase.nome) + ", " + s.diz);
            QDir(Pasta()).removeRecursively();
            ArquivoEmEspera espera(fase.arquivo);
            ASSERT_TRUE(espera.Criado());
            QProcess gerasim;
            gerasim.setProcessChannelMode(QProcess::MergedChannels);
            gerasim.start(QStringLiteral(GERASIM_EXE), Argumentos({"--pdf", pdf.path()}));
            ASSERT_TRUE(espera.EsperaLeitura(gerasim)) << gerasim.readAll().toStdString();
            EnviaSinal(gerasim, s.sinal);
            ASSERT_TRUE(espera.ServeAteOFim(gerasim));
            const Resultado r = FimDoPrograma(gerasim);
            EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(QStringLiteral("A geração não foi concluída: %1").arg(QString::fromUtf8(s.diz)))) << r.saida.toStdString();
            EXPECT_EQ(r.saida.contains(QStringLiteral("Arquivos gravados em")), fase.gravaArquivos) << r.saida.toStdString();
            EXPECT_EQ(QFileInfo::exists(Pasta()), fase.gravaArquivos);
            // March's three, whole; nothing of this run, no lock.
            EXPECT_TRUE(Relatorios(pdf.path()) == antes) << QStringList(Relatorios(pdf.path()).keys()).join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(QFileInfo::exists(QDir(exe.path()).filePath(QStringLiteral("PRALM_TRABALHO.LCK"))));
            EXPECT_FALSE(QFileInfo::exists(QDir(Pasta()).filePath(QStringLiteral("PRALM_GERACAO.LCK"))));
        }
    }
}

// Working files that do not fit in their folder are named with the cause the SIM files give
// ("disco cheio"), never the system's own words nor "Erro desconhecido".
TEST_F(GeraSim, AFullWorkingFilesFolderIsToldAsAFullDisk)
{
    DiscoPequeno disco(64);
    if (!disco.Montado())
        GTEST_SKIP() << disco.Motivo().toStdString();
    EscreveKelvroLocal(disco.Pasta(), QStringLiteral("2026"), base.pasta());
    {
        // Full but one page: room for the working files' lock and not for the files.
        QFile enche(QDir(disco.Pasta()).filePath(QStringLiteral("enche")));
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
        enche.close();
        ASSERT_TRUE(enche.resize(enche.size() / 4096 * 4096 - 4096));
    }
    const Resultado r = Executa({"--config", disco.Pasta()});
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    const QRegularExpression disseCheio(QStringLiteral("Não foi possível gravar o arquivo '%1/[A-Z_]+\\.XML': disco cheio")
                                                   .arg(QRegularExpression::escape(disco.Pasta())));
    EXPECT_TRUE(r.saida.contains(disseCheio)) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("Erro desconhecido"))) << r.saida.toStdString();
}

}  // namespace

namespace {

// The working files of a run (LOG_ERROS.XML, its siblings and their lock) are left only in a
// folder of the user's alone: a program folder other users may write (as a shared installation
// has it) is passed over for the user's data folder, and a data folder of another user's (a
// home another user's environment gave) is refused naming it, with nothing written there.
TEST_F(GeraSim, WorkingFilesAreKeptOnlyInAFolderOfTheUsersAlone)
{
    constexpr uid_t kOutro = 61021;
    QTemporaryDir dados;
    ASSERT_EQ(::chmod(QFile::encodeName(dados.path()).constData(), 0755), 0);
    const QString doOutro = QDir(dados.path()).filePath(QStringLiteral("outro"));
    ASSERT_TRUE(QDir().mkpath(doOutro));
    ASSERT_EQ(::chown(QFile::encodeName(doOutro).constData(), kOutro, kOutro), 0);
    const QString meus = QDir(dados.path()).filePath(QStringLiteral("meus"));
    ASSERT_TRUE(QDir().mkpath(meus));
    ASSERT_EQ(::chmod(QFile::encodeName(meus).constData(), 0700), 0);
    // A program folder every user may write.
    ASSERT_EQ(::chmod(QFile::encodeName(exe.path()).constData(), 0777), 0);
    const auto arquivosEm = [](const QString &pasta) {
        QStringList achados;
        for (QDirIterator i(pasta, {QStringLiteral("*.XML"), QStringLiteral("*.LCK")}, QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
            achados << QFileInfo(i.next()).fileName();
        achados.sort();
        return achados;
    };
    const struct {
        const char *nome;
        QString dadosDoUsuario;
        int codigo;
        bool recusa;
    } casos[] = {
        {"the user's own data folder", meus, 3, false},
        {"a data folder of another user's", doOutro, 1, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), c.dadosDoUsuario);
        const Resultado r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), Argumentos({}), ambiente);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString();
        EXPECT_EQ(arquivosEm(exe.path()), QStringList()) << "working files left in a folder every user may write";
        if (c.recusa) {
            EXPECT_TRUE(r.saida.contains(QStringLiteral("não é só deste usuário do sistema (ela é do usuário "))) << r.saida.toStdString();
            EXPECT_TRUE(r.saida.contains(c.dadosDoUsuario)) << r.saida.toStdString();
            EXPECT_EQ(arquivosEm(c.dadosDoUsuario), QStringList());
        } else {
            EXPECT_TRUE(arquivosEm(c.dadosDoUsuario).contains(QStringLiteral("LOG_ERROS.XML"))) << r.saida.toStdString();
        }
    }
}

// A run keeps no record of its statements, whatever the environment asks: their values are
// names, CPF numbers and amounts, and a file named there may be anywhere (a link another user
// planted, a folder every user reads). The benchmark that replays the statements has a build of
// its own.
TEST_F(GeraSim, TheRunKeepsNoRecordOfItsStatementsWhateverTheEnvironmentAsks)
{
    QTemporaryDir onde;
    ASSERT_TRUE(onde.isValid());
    const QString registro = onde.filePath(QStringLiteral("registro.sql"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PRALM_SQL_LOG"), registro);
    const Resultado r = ExecutaPrograma(QStringLiteral(GERASIM_EXE), Argumentos({}), ambiente);
    EXPECT_EQ(r.codigo, 3) << r.saida.toStdString();
    EXPECT_FALSE(Arquivos().isEmpty()) << r.saida.toStdString();
    EXPECT_EQ(QDir(onde.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
