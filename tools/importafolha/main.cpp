// Imports the month's nine payroll files into SIM951 ... SIM959 as the import screen does,
// without a display (the demo script loads its payroll month with it):
//   importafolha --config DIR --pasta DIR --mes MM [--manter]
// The year is the "ano" of the Kelvro.ini in --config; --manter keeps a month already
// imported (its files are left out). Exit codes: 0 every file there was stored (an empty file
// stores its month with no rows, "0 Registros"; a missing file is left out and its table
// kept), 1 a file in error (the message names it and its line) or a folder that does not
// exist, 2 bad arguments.
#include "BaseDados.h"
#include "FileLookup.h"
#include "ImportacaoFolha.h"
#include "IniFile.h"
#include "uAppException.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void escreve(const QString &texto)
{
    std::fputs((texto + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    TAplicacao app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Pasta com o Kelvro.ini."), QStringLiteral("pasta"));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta dos arquivos .CPF."), QStringLiteral("pasta"));
    const QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês de referência (01 a 12)."), QStringLiteral("mm"));
    const QCommandLineOption manter(QStringLiteral("manter"), QStringLiteral("Não substituir um mês já importado."));
    p.addOptions({config, pasta, mes, manter});
    p.process(app);
    bool mesOk = false;
    const int valorMes = p.value(mes).toInt(&mesOk);
    if (!p.isSet(pasta) || !mesOk || valorMes < 1 || valorMes > 12) {
        std::fputs("Uso: importafolha --config DIR --pasta DIR --mes MM [--manter]\n", stderr);
        return 2;
    }
    if (p.isSet(config))
        DefineDiretorioExe(QDir(p.value(config)).absolutePath());
    // As the screen: a folder that is not there (or a file's path) imports nothing, and
    // nine "not found" would read as a month without payroll.
    if (!QFileInfo(p.value(pasta).trimmed()).isDir()) {
        escreve(QStringLiteral("Diretório informado não existe ou não está acessível, confira antes de continuar.\n  %1")
                    .arg(QDir::toNativeSeparators(p.value(pasta))));
        return 1;
    }

    return ExecutaProtegido([&]() -> int {
        const TIniFile kelvro(LocalizaArquivo(DiretorioExe(), QStringLiteral("Kelvro.ini")));
        const int ano = kelvro.ReadString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QString()).toInt();
        Tdm modulo;
        dm = &modulo;
        dm->CdsCliente.Open();  // opens the year's database as the program does at start-up

        TImportacaoFolha importacao(dm->Conexao, ano, valorMes, !p.isSet(manter));
        int codigo = 0;
        importacao.Importa(p.value(pasta), [&](size_t i, const ResultadoArquivoFolha &r) {
            const ArquivoFolha &a = ArquivosFolha()[i];
            QString situacao;
            switch (r.situacao) {
            case SituacaoArquivoFolha::Importado:
                situacao = QStringLiteral("%1 Registros").arg(r.registros);
                break;
            case SituacaoArquivoFolha::Ausente:
                situacao = QStringLiteral("arquivo não encontrado");
                break;
            case SituacaoArquivoFolha::JaImportado:
                situacao = QStringLiteral("mês já importado, mantido");
                break;
            case SituacaoArquivoFolha::Erro:
                situacao = QStringLiteral("Erro ao importar arquivo. ") + a.tabela + QLatin1Char('\n') + QString(r.erro).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                codigo = 1;
                break;
            }
            escreve(QStringLiteral("  %1 %2: %3").arg(a.tabela, QFileInfo(r.arquivo).fileName(), situacao));
        });
        dm->Conexao.close();
        dm = nullptr;
        return codigo;
    });
}
