#include "BaseDados.h"

#include "Abort.h"
#include "Aplicacao.h"
#include "Messenger.h"
#include "FbEngine.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "PastaSegura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Configuration file and paths
// ---------------------------------------------------------------------------------------------

namespace {

QString g_diretorioExe;
QString g_moduloBase;
std::function<void()> g_instaladorTratamentoExcecao;

QString caminhoExecutavel()
{
    QString caminho;
    if (QCoreApplication::instance())
        caminho = QCoreApplication::applicationFilePath();
    else
        caminho = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (caminho.startsWith(QLatin1String("\\\\?\\")))
        caminho = caminho.mid(4);
    return caminho;
}

// The separator of the paths this workstation opens.
QString separadorLocal()
{
    return QString(QDir::separator());
}

bool terminaComSeparadorLocal(const QString &caminho)
{
    return caminho.endsWith(u'/') || caminho.endsWith(QDir::separator());
}

QString comSeparadorLocal(const QString &caminho)
{
    return terminaComSeparadorLocal(caminho) ? caminho : caminho + separadorLocal();
}

int paraInteiro(const QString &texto)
{
    const auto valor = TextoParaInteiro(texto);
    if (!valor)
        throw EConversaoInteiro(texto);
    return *valor;
}

// The per-user folder of the configuration file; empty when "APPDATA" is blank, in which case
// there is no per-user copy and the executable's folder serves.
QString pastaDoUsuario()
{
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (appData.trimmed().isEmpty())
        return {};
    const QString sep = appData.contains(u'/') ? QStringLiteral("/") : separadorLocal();
    QString pasta = appData + sep + QStringLiteral("Vextral") + sep;

    // Machines of that domain keep one copy per installation: the folder two levels above the
    // executable names it.
    if (LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == u"DUVERAROV") {
        const QStringList partes = DiretorioExe().replace(u' ', u'_').split(QDir::separator());
        if (partes.size() > 2 && !partes.at(partes.size() - 3).trimmed().isEmpty())
            pasta += partes.at(partes.size() - 3) + sep;
    }
    return pasta + QStringLiteral("KELVRO_8") + sep;
}

// The part of a folder up to and including its first "KELVRO_8", in capitals; the whole folder
// when it holds none.
QString corteKelvro(const QString &pasta)
{
    static const QString marca = QStringLiteral("KELVRO_8");
    const qsizetype i = pasta.indexOf(marca, 0, Qt::CaseInsensitive);
    return i < 0 ? pasta : pasta.left(i) + marca;
}

struct Configuracao {
    QString ano;
    QString servidor;
    QString servidorFotos;
    QString servidorTabdef;
    QString soServidor;
    QString base;
    QString baseFotos;
    QString dir;
    QString baseTabdef;
    QString dirTabdef;
    QString dirFotos;
    QString corteBase;
    QString corteDir;
    QString corteDirTabdef;
};

Configuracao leConfiguracao()
{
    const QString arquivo = QStringLiteral("kelvro.ini");
    const TIniFile ini(LocalizaIni(arquivo) + arquivo);
    const QString secao = QStringLiteral("KELVRO");
    auto le = [&](const char *chave, const QString &padrao = {}) {
        return ini.ReadString(secao, QString::fromLatin1(chave), padrao);
    };

    Configuracao c;
    c.ano = le("Ano");
    c.servidor = le("Servidor");
    c.servidorFotos = le("ServidorFOTOS");
    c.servidorTabdef = le("ServidorTABDEF");
    if (c.servidorTabdef.isEmpty())
        c.servidorTabdef = c.servidor;
    c.soServidor = le("SO_Servidor", QStringLiteral("WINDOWS"));
    c.base = le("Caminho_Base_Dados");
    c.baseFotos = le("Caminho_Base_Fotos");
    c.dir = le("Diretorio_Servidor");
    c.dirTabdef = le("Diretorio_Servidor_TABDEF");
    if (c.dirTabdef.trimmed().isEmpty())
        c.dirTabdef = c.dir;
    c.dirFotos = le("Diretorio_Servidor_FOTOS");
    if (c.dirFotos.trimmed().isEmpty())
        c.dirFotos = c.dir;

    c.corteBase = corteKelvro(c.base);
    c.corteDir = corteKelvro(c.dir);
    c.corteDirTabdef = corteKelvro(c.dirTabdef);
    c.baseTabdef = le("Caminho_Base_Dados_TABDEF");
    if (c.baseTabdef.isEmpty())
        c.baseTabdef = c.corteBase;
    return c;
}

enum class Criacao { ComPais, SoUltimoNivel };

void criaDiretorio(const QString &pasta, Criacao criacao)
{
    if (DiretorioExiste(pasta))
        return;
    if (criacao == Criacao::SoUltimoNivel && !DiretorioExiste(QFileInfo(QDir::cleanPath(pasta)).path()))
        throw EDiretorioNaoCriado(pasta);
    // Never writable by every user, whatever the umask, nor made through another user's link.
    try {
        CriaPastas(pasta);
    } catch (const ErroArquivo &) {
        throw EDiretorioNaoCriado(pasta);
    }
}

QString criado(const QString &pasta, Criacao criacao)
{
    criaDiretorio(pasta, criacao);
    return pasta;
}

QString arq(int ano)
{
    return QStringLiteral("ARQ") + QString::number(ano);
}

// The n of numbered codes such as "DA2": the number after the two letters, 1 when there is none.
int numeroDoCodigo(const QString &codigo)
{
    return codigo.size() > 2 ? paraInteiro(codigo.mid(2)) : 1;
}

// "B2A", "B3A", "B4A" (and anything beginning so): the years they go back.
std::optional<int> anosAtras(const QString &codigo)
{
    for (int n = 2; n <= 4; ++n) {
        if (codigo.startsWith(QStringLiteral("B%1A").arg(n)))
            return n;
    }
    return std::nullopt;
}

// The folders the system creates on demand, relative to the data folder ("ARQ2019/TEMP/").
struct PastaCriada {
    QString relativa;
    Criacao criacao;
};

std::optional<PastaCriada> pastaCriada(const QString &codigo, const auto &ano)
{
    const QString L = separadorLocal();
    auto doAno = [&](const char *pasta) { return arq(ano()) + L + QString::fromLatin1(pasta) + L; };
    if (codigo == u"BKAD" || codigo == u"BKAB")
        return PastaCriada{doAno("BCK"), Criacao::ComPais};
    if (codigo == u"TPD" || codigo == u"TPB")
        return PastaCriada{doAno("TEMP"), Criacao::SoUltimoNivel};
    if (codigo == u"DE")
        return PastaCriada{doAno("EXPORTA"), Criacao::ComPais};
    if (codigo == u"DI")
        return PastaCriada{doAno("IMPORTA"), Criacao::ComPais};
    if (codigo == u"RTM")
        return PastaCriada{QStringLiteral("RTM") + L, Criacao::SoUltimoNivel};
    return std::nullopt;
}

QString caminhoServidor(const Configuracao &c, const QString &codigo)
{
    const QString L = separadorLocal();
    const QString sep = c.soServidor == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
    const QString &dir = c.dir;
    const QString &base = c.base;
    const QString srvBase = c.servidor + u':' + base;
    // The year is converted only where a code uses it.
    auto ano = [&] { return paraInteiro(c.ano); };
    auto fotos = [&] {
        if (c.baseFotos.trimmed().toUpper().endsWith(u".FDB"))
            return c.baseFotos;
        return c.baseFotos + QStringLiteral("FOTOS") + sep + QStringLiteral("KELVROFOTOS.FDB");
    };

    if (codigo == u"D")
        return dir + arq(ano()) + L;
    if (codigo == u"DF")
        return c.dirFotos + QStringLiteral("FOTOS") + L;
    if (codigo == u"B")
        return srvBase + arq(ano()) + sep;
    if (codigo == u"BF")
        return c.servidorFotos + u':' + fotos();
    if (codigo.startsWith(u"DA"))
        return dir + arq(ano() - numeroDoCodigo(codigo)) + L;
    if (codigo.startsWith(u"DS"))
        return dir + arq(ano() + numeroDoCodigo(codigo)) + L;
    if (codigo.startsWith(u"BA"))
        return srvBase + arq(ano() - numeroDoCodigo(codigo)) + sep;
    if (codigo.startsWith(u"BS"))
        return srvBase + arq(ano() + numeroDoCodigo(codigo)) + sep;
    if (const auto n = anosAtras(codigo))
        return srvBase + arq(ano() - *n) + sep;
    if (codigo == u"TD")
        return criado(comSeparadorLocal(c.corteDirTabdef) + QStringLiteral("TABDEF") + L, Criacao::ComPais);
    if (codigo == u"TB") {
        const QString pasta = c.baseTabdef.endsWith(sep) ? c.baseTabdef : c.baseTabdef + sep;
        return c.servidorTabdef + u':' + pasta + QStringLiteral("TABDEF") + sep;
    }
    if (codigo == u"BK")
        return base + arq(ano()) + sep;
    if (codigo == u"BKF")
        return fotos();
    if (codigo == u"BKA")
        return base + arq(ano() - 1) + sep;
    if (codigo == u"BKT")
        return base + arq(ano()) + sep + QStringLiteral("TEMP") + sep;
    if (codigo == u"AP")
        return dir;
    if (const auto p = pastaCriada(codigo, ano)) {
        // Created where this workstation sees the data; BKAB and TPB answer with the same
        // folder as the database server sees it.
        criaDiretorio(dir + p->relativa, p->criacao);
        return (codigo == u"BKAB" || codigo == u"TPB") ? base + p->relativa : dir + p->relativa;
    }
    if (codigo == u"EXE")
        return comSeparadorLocal(c.corteDir);
    return {};
}

// Without a server every location is a folder of this workstation, so the platform's
// separator joins them whatever "SO_Servidor" says.
QString caminhoLocal(const Configuracao &c, const QString &codigo)
{
    const QString L = separadorLocal();
    const QString &base = c.base;
    auto ano = [&] { return paraInteiro(c.ano); };

    if (codigo == u"B" || codigo == u"D" || codigo == u"BK")
        return base + arq(ano()) + L;
    if (codigo.startsWith(u"BA") || codigo.startsWith(u"DA"))
        return base + arq(ano() - numeroDoCodigo(codigo)) + L;
    if (const auto n = anosAtras(codigo))
        return base + arq(ano() - *n) + L;
    if (codigo == u"AP")
        return base;
    if (const auto p = pastaCriada(codigo, ano))
        return criado(base + p->relativa, p->criacao);
    if (codigo == u"EXE")
        return comSeparadorLocal(c.corteBase);
    return comSeparadorLocal(c.corteBase) + QStringLiteral("TABDEF") + L;
}

} // namespace

EDiretorioNaoCriado::EDiretorioNaoCriado(const QString &folder)
    : std::runtime_error((QStringLiteral("Não é possível criar o diretório: ") + folder).toStdString())
    , diretorio_(folder)
{
}

EConversaoInteiro::EConversaoInteiro(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString())
{
}

QString ModuloBase()
{
    if (!g_moduloBase.isEmpty())
        return g_moduloBase;
    static const QString modulo = QFileInfo(caminhoExecutavel()).completeBaseName();
    return modulo;
}

QString DiretorioExe()
{
    if (!g_diretorioExe.isEmpty())
        return g_diretorioExe;
    static const QString diretorio =
        QDir::toNativeSeparators(QFileInfo(caminhoExecutavel()).absolutePath()) + separadorLocal();
    return diretorio;
}

void DefineDiretorioExe(const QString &folder)
{
    g_diretorioExe = folder.isEmpty() ? folder : comSeparadorLocal(folder);
}

void DefineModuloBase(const QString &name)
{
    g_moduloBase = name;
}

bool DiretorioExiste(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

QString LeVariavelAmbiente(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void DefineInstaladorTratamentoExcecao(std::function<void()> installer)
{
    g_instaladorTratamentoExcecao = std::move(installer);
}

QString LocalizaIni(const QString &fileName)
{
    if (ModuloBase().trimmed().toLower() != u"tavim_servidor" && g_instaladorTratamentoExcecao)
        g_instaladorTratamentoExcecao();

    const QString exe = DiretorioExe();
    const QString usuario = pastaDoUsuario();
    if (usuario.isEmpty())
        return exe;

    const TIniFile ini(exe + QStringLiteral("KELVRO.INI"));
    const QString terminal = ini.ReadString(QStringLiteral("KELVRO"), QStringLiteral("TERMINAL_SERVICES"),
                                            QStringLiteral("N"));
    if (terminal.trimmed() != u"S")
        return exe;

    if (!QFileInfo::exists(LocalizaArquivo(usuario, fileName))) {
        // A failure here is no error: the file of the executable's folder serves instead.
        const QString origem = LocalizaArquivo(exe, fileName);
        // The user's own folder, for the user alone whatever the umask; never one of somebody
        // else's (a folder another user's environment names).
        if (CriaPastaSoDoUsuario(usuario))
            QFile::copy(origem, usuario + QFileInfo(origem).fileName());
    }
    return QFileInfo::exists(LocalizaArquivo(usuario, fileName)) ? usuario : exe;
}

QString RetornaCaminho(const QString &code)
{
    const Configuracao c = leConfiguracao();
    const QString codigo = code.toUpper();
    return c.servidor.isEmpty() ? caminhoLocal(c, codigo) : caminhoServidor(c, codigo);
}

// ---------------------------------------------------------------------------------------------
// Connection data module
// ---------------------------------------------------------------------------------------------


QString AnoExercicio;
Tdm *dm = nullptr;

namespace {

const QString kSecaoKelvro = QStringLiteral("KELVRO");

QString arquivoKelvro()
{
    return LocalizaArquivo(LocalizaIni(QStringLiteral("Kelvro.ini")), QStringLiteral("Kelvro.ini"));
}

}  // namespace

fb::ConnectionParams Tdm::ParametrosConexao()
{
    fb::ConnectionParams p;
    p.user = QStringLiteral("JORCMAANQI1");
    p.password = QStringLiteral("kvot");
    p.role = QStringLiteral("RoleName");
    p.charset = QStringLiteral("WIN1252");
    p.dialect = 3;
    const TIniFile ini(arquivoKelvro());
    p.user = ini.ReadString(kSecaoKelvro, QStringLiteral("User_Name"), p.user);
    p.password = ini.ReadString(kSecaoKelvro, QStringLiteral("Password"), p.password);
    const QString usuario = LeVariavelAmbiente(QStringLiteral("ISC_USER"));
    const QString senha = LeVariavelAmbiente(QStringLiteral("ISC_PASSWORD"));
    if (!usuario.isEmpty())
        p.user = usuario;
    if (!senha.isEmpty())
        p.password = senha;
    return p;
}

Tdm::Tdm()
{
    Conexao.params() = ParametrosConexao();
    Conexao.beforeConnect = [this](fb::Connection &c) { ConexaoBeforeConnect(c); };

    cdsClasse.SetProvider(&dspClasse);

    CdsEntidade.SetProvider(&dspEntidade);
    CdsEntidade.SetCommandText(QStringLiteral("select * from tabempresa order by empresa ascending"));

    cdsGestor.SetProvider(&dpsGestor);
    // Ordered by the register's code: a unit with several managers always gives the same one.
    cdsGestor.SetCommandText(QStringLiteral("SELECT * FROM PRALM_GEST WHERE CODLO =:TIPO ORDER BY CODIGO"));

    cdsKelvro.SetProvider(&dspKelvro);
    cdsKelvro.SetReadOnly(true);

    CdsCliente.SetProvider(&dspCliente);
    CdsCliente.SetCommandText(QStringLiteral("SELECT * FROM CADCLI"));

    cdsAux.SetProvider(&dspAux);
    // Every SIM writer opens it and walks it, and nothing writes through it: its provider
    // skips the catalogue's look-up of each query's table, which only writing needs.
    dspAux.SetReadOnly(true);
    cdsTemp.SetProvider(&dspTemp);

    cdsCadCli.SetProvider(&dspCadCli);
    cdsCadCli.SetCommandText(QStringLiteral("select * from cadcli"));

    CdsNomesArquivos.FieldDefs().Add(QStringLiteral("Endereco"), DataSetFieldType::String, 100);
    CdsNomesArquivos.CreateDataSet();
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
    AnoExercicio.clear();
}

namespace {

// Attaches the connection to a database file of that name in the folder RetornaCaminho gives
// for the kind (a "D" in the kind reads as "B"), with the system's connection parameters.
void AbreBaseDados(fb::Connection &conexao, const QString &arquivo, const QString &tipo)
{
    // "DLL" names the client library on the suite's workstations; this build links one.
    QString t = tipo;
    const qsizetype d = t.indexOf(QLatin1Char('D'));
    if (d >= 0)
        t[d] = QLatin1Char('B');
    conexao.params() = Tdm::ParametrosConexao();
    conexao.params().location = RetornaCaminho(t) + arquivo;
    conexao.attach();
}

// What the message of a year database that does not open adds to the system's text: the
// configuration file it was looked for from and what in it leads nowhere, so that whoever
// mends Kelvro.ini knows which file and which key.
QString PorQueNaoAbriu(const QString &ini, const QString &arquivo, const QString &erroMotor)
{
    QStringList linhas{QStringLiteral("Arquivo de configuração: ") + QDir::toNativeSeparators(ini)};
    auto motivo = [&](const QString &texto) {
        linhas << texto;
        return linhas.join(QLatin1Char('\r'));
    };
    if (!QFileInfo(ini).isFile())
        return motivo(QStringLiteral("O arquivo não existe: sem ele não há ano nem pasta do banco de dados."));
    // Where several users work through the server, the file is kept for the suite's group (it
    // holds the server's password): a user outside it reads nothing, not an empty file.
    if (::access(QFile::encodeName(ini).constData(), R_OK) != 0) {
        const QFileInfo f(ini);
        return motivo(QStringLiteral("O usuário %1 do sistema não pode ler este arquivo (dono %2, grupo %3): peça ao administrador "
                                     "que o ponha no grupo %3.")
                          .arg(fb::systemUserName(), f.owner(), f.group()));
    }
    const Configuracao c = leConfiguracao();
    if (c.ano.trimmed().isEmpty())
        return motivo(QStringLiteral("A chave \"ano\" da seção [KELVRO] está vazia ou não existe."));
    static const QRegularExpression quatroAlgarismos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroAlgarismos.match(c.ano).hasMatch())
        return motivo(QStringLiteral("A chave \"ano\" da seção [KELVRO] vale %1, que não é um ano de quatro algarismos.")
                          .arg(ValorNaMensagem(c.ano)));
    QString local;
    try {
        local = RetornaCaminho(QStringLiteral("B")) + arquivo;
    } catch (const std::exception &e) {
        return motivo(QString::fromStdString(e.what()));
    }
    linhas << QStringLiteral("Banco de dados procurado: ") + local;
    if (!c.servidor.isEmpty())
        return motivo(QStringLiteral("O servidor %1 respondeu: %2").arg(c.servidor, erroMotor));
    if (QFileInfo::exists(local))
        return motivo(QStringLiteral("O arquivo existe, mas não abriu como banco de dados: ") + erroMotor);
    const QString pastaDoAno = QFileInfo(local).path();
    if (c.base.trimmed().isEmpty())
        return motivo(QStringLiteral("A chave \"Caminho_Base_Dados\" da seção [KELVRO] está vazia: sem \"Servidor\", é ela que "
                                     "diz a pasta dos bancos de dados."));
    if (!QFileInfo(c.base).isDir())
        return motivo(QStringLiteral("A pasta da chave \"Caminho_Base_Dados\" (%1) não existe.").arg(c.base));
    if (!terminaComSeparadorLocal(c.base))
        return motivo(QStringLiteral("A chave \"Caminho_Base_Dados\" (%1) não termina com \"%2\": a pasta do ano é "
                                     "procurada com o nome dela emendado, e não dentro dela.")
                          .arg(c.base, separadorLocal()));
    if (!QFileInfo(pastaDoAno).isDir())
        return motivo(QStringLiteral("A pasta do ano (%1) não existe em \"Caminho_Base_Dados\".").arg(pastaDoAno));
    return motivo(QStringLiteral("A pasta do ano não tem o arquivo %1.").arg(arquivo));
}

}  // namespace

void Tdm::ConexaoBeforeConnect(fb::Connection &conexao)
{
    // The year comes from the same file that the paths are built from, so that the folder
    // year and the file year cannot disagree.
    AnoExercicio = TIniFile(arquivoKelvro()).ReadString(kSecaoKelvro, QStringLiteral("ano"), QString());
    const QString arquivo = QStringLiteral("KELVRO") + AnoExercicio + QStringLiteral(".FDB");
    // The check that the year's database opens is the connection's own attach: the engine is
    // attached once per start, not once for the check and again for the connection.
    bool emUso = false;
    bool outraPasta = false;
    bool semPermissao = false;
    bool semServidor = false;
    bool outroNaPorta = false;
    QString erroMotor;
    try {
        AbreBaseDados(conexao, arquivo, QStringLiteral("D"));
        return;
    } catch (const fb::DatabaseError &e) {
        emUso = e.databaseInUse();
        outraPasta = e.inUseThroughAnotherEngineFolder();
        semPermissao = e.accessDenied();
        semServidor = e.connectionLost();
        outroNaPorta = e.untrustedListener();
        erroMotor = e.message();
    } catch (const std::exception &e) {
        erroMotor = QString::fromStdString(e.what());
    } catch (...) {
    }
    PedidoMensagem m;
    m.titulo = QStringLiteral("Erro na Base de Dados");
    // A file that another program's engine holds alone is there: say so rather than missing;
    // and a server that does not answer (stopped, or the network down, as when the connection
    // is lost during a run) says nothing about the file.
    m.texto = outraPasta ? QStringLiteral("Base de Dados do sistema em uso por outro programa !!! ") + erroMotor
                               + QStringLiteral(" O Sistema será finalizado.")
              : emUso ? QStringLiteral("Base de Dados do sistema em uso por outro programa !!! O Sistema será finalizado.")
              : semPermissao || outroNaPorta ? erroMotor + QStringLiteral(" O Sistema será finalizado.")
              : semServidor
                  ? QStringLiteral("A conexão com o servidor do Banco de Dados foi perdida: o servidor não responde (parado ou "
                                   "fora da rede) !!! O Sistema será finalizado.")
                  : QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r")
                        + PorQueNaoAbriu(arquivoKelvro(), arquivo, erroMotor);
    m.tipo = TipoMensagem::Erro;
    Messenger::mostra(m);
    Aplicacao::solicitaTermino(1);
    // Attempting the connection would only add a second, misleading error box.
    Abort();
}

bool Tdm::BaseDadosExiste(const QString &arquivo, const QString &tipo)
{
    try {
        fb::Connection privada;
        AbreBaseDados(privada, arquivo, tipo);
        privada.close();
        return true;
    } catch (...) {
        return false;
    }
}
