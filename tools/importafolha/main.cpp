// Imports the month's nine payroll files into SIM951 ... SIM959 as the import screen does,
// without a display (the demo script loads its payroll month with it):
//   importafolha --config DIR --pasta DIR --mes MM [--manter]
// The year is the "ano" of the Kelvro.ini in --config; --manter keeps a month already
// imported (its files are left out). Ctrl+C, SIGTERM and SIGHUP stop the import once the file
// being stored is whole (each file goes in whole or not at all): the files listed are stored,
// the others are not. Exit codes: 0 every file there was stored (an empty file stores its
// month with no rows, "0 Registros"; a missing file is left out and its table kept), 1 a file in
// error (the message names it and its line), a folder that does not exist, or an import
// interrupted, 2 bad arguments (a missing, unknown, repeated or empty option, an argument more,
// a month that is not 1 to 12 in one or two digits).
#include "ArgumentosFerramenta.h"
#include "BaseDados.h"
#include "FileLookup.h"
#include "ImportacaoFolha.h"
#include "IniFile.h"
#include "SinaisFerramenta.h"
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
    InterceptaSinais();
    AtendeSinaisNaEsperaDoMotor(1, [](int sinal) {
        escreve(QStringLiteral("A importação não foi concluída: %1 enquanto esperava o motor do banco de dados. Nenhum arquivo foi "
                               "importado.").arg(InterrompidaPor(sinal)));
    });
    TAplicacao app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Pasta com o Kelvro.ini."), QStringLiteral("pasta"));
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta dos arquivos .CPF."), QStringLiteral("pasta"));
    const QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mês de referência (01 a 12)."), QStringLiteral("mm"));
    const QCommandLineOption manter(QStringLiteral("manter"), QStringLiteral("Não substituir um mês já importado."));
    const char *uso = "Uso: importafolha --config DIR --pasta DIR --mes MM [--manter]";
    if (const QString erro = LeArgumentos(p, {config, pasta, mes, manter}, app.arguments()); !erro.isEmpty())
        return UsoInvalido(erro, uso);
    if (!p.isSet(pasta) || !p.isSet(mes))
        return UsoInvalido(QStringLiteral("Faltam opções: --pasta e --mes são obrigatórias."), uso);
    int valorMes = 0;
    if (!LeNumeroDaOpcao(p.value(mes), 1, 12, &valorMes))
        return UsoInvalido(QStringLiteral("Mês inválido: \"%1\" (01 a 12).").arg(p.value(mes)), uso);
    if (p.isSet(config))
        DefineDiretorioExe(QDir(p.value(config)).absolutePath());
    // As the screen: a folder that is not there (or a file's path) imports nothing, and
    // nine "not found" would read as a month without payroll. The name is the folder's as
    // given: one may end in a blank.
    if (!QFileInfo(p.value(pasta)).isDir()) {
        escreve(QStringLiteral("Diretório informado não existe ou não está acessível, confira antes de continuar.\n  %1")
                    .arg(QDir::toNativeSeparators(p.value(pasta))));
        return 1;
    }

    return ExecutaProtegido([&]() -> int {
        const TIniFile kelvro(LocalizaArquivo(DiretorioExe(), QStringLiteral("Kelvro.ini")));
        const int ano = kelvro.ReadString(QStringLiteral("KELVRO"), QStringLiteral("ano"), QString()).toInt();
        Tdm modulo;
        dm = &modulo;
        auto interrompida = [&](const QString &feito) {
            dm->Conexao.close();
            dm = nullptr;
            escreve(QStringLiteral("A importação não foi concluída: %1. %2").arg(InterrompidaPor(SinalRecebido()), feito));
            return 1;
        };
        if (SinalRecebido())
            return interrompida(QStringLiteral("Nenhum arquivo foi importado."));
        dm->CdsCliente.Open();  // opens the year's database as the program does at start-up

        // Each file goes in whole or not at all, in a transaction of its own: a signal stops the
        // import between two files.
        struct Interrompida {};
        TImportacaoFolha importacao(dm->Conexao, ano, valorMes, !p.isSet(manter));
        int codigo = 0;
        auto mostra = [&](size_t i, const ResultadoArquivoFolha &r) {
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
            if (SinalRecebido())
                throw Interrompida{};
        };
        try {
            importacao.Importa(p.value(pasta), mostra);
        } catch (const Interrompida &) {
        }
        if (SinalRecebido())
            return interrompida(QStringLiteral("Os arquivos listados acima ficaram como ali descritos; os demais não foram importados."));
        dm->Conexao.close();
        dm = nullptr;
        return codigo;
    });
}
