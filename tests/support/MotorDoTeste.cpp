#include "MotorDoTeste.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace {

const QString kPrefixo = QStringLiteral("pralm-motor-teste-");

// The folder, removed when the test program ends normally.
struct PastaDoMotor {
    QString caminho;
    ~PastaDoMotor()
    {
        if (!caminho.isEmpty())
            QDir(caminho).removeRecursively();
    }
};

PastaDoMotor &pasta()
{
    static PastaDoMotor p;
    return p;
}

// Folders are named after their program's process: one whose process is gone is left over
// from a test program that was killed.
void ApagaAbandonadas()
{
    const QDir tmp = QDir::temp();
    for (const QString &nome : tmp.entryList({kPrefixo + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 processo = nome.mid(kPrefixo.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && processo > 0 && ::kill(pid_t(processo), 0) != 0 && errno == ESRCH)
            QDir(tmp.filePath(nome)).removeRecursively();
    }
}

}  // namespace

void IsolaMotorDoTeste()
{
    ApagaAbandonadas();
    QByteArray modelo = QFile::encodeName(QDir::temp().filePath(kPrefixo + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
    if (::mkdtemp(modelo.data()) == nullptr) {
        std::perror("pasta do motor do teste");
        std::exit(1);
    }
    pasta().caminho = QFile::decodeName(modelo);
    qputenv("PRALM_PASTA_MOTOR", modelo);
    qunsetenv("FIREBIRD");
    qunsetenv("FIREBIRD_LOCK");
    // A machine loaded at several times its cores may take long to create a database; only
    // the tests of a stuck engine want a short wait, and set it for their own programs.
    if (!qEnvironmentVariableIsSet("PRALM_ESPERA_MOTOR"))
        qputenv("PRALM_ESPERA_MOTOR", "600");
}

QString PastaMotorDoTeste() { return pasta().caminho; }
