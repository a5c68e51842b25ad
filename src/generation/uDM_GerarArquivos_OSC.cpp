// Layouts of the partnerships with civil-society organisations (.OSC), 531 to 537. The court
// still lists them but the accounting database holds no partnerships: each file goes through
// the gate and the run like any other, finds no record and leaves no file behind.
#include "uDM_GerarArquivos.h"

void TDM_GerarArquivos::GeraMarcadorOSC(const QString &codigo, const QString &arquivo, const QString &descricao)
{
    if (!VerificaArquivo(codigo, arquivo, QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"), QStringLiteral("A"),
                         QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("-"), descricao))
        return;
    // Answers no row in any year; the SQL page still shows what each file asked.
    EscreveArquivo(QStringLiteral("SELECT CADCLI.CGC FROM CADCLI WHERE 1 = 0"), [] {});
}

void TDM_GerarArquivos::GeraArquivo531()
{
    GeraMarcadorOSC(QStringLiteral("531"), QStringLiteral("PC.OSC"), QStringLiteral("PROCESSOS ADMINISTRATIVOS PARA PARCERIAS"));
}

void TDM_GerarArquivos::GeraArquivo532()
{
    GeraMarcadorOSC(QStringLiteral("532"), QStringLiteral("PP.OSC"),
                    QStringLiteral("PUBLICAÇÕES DE EDITAIS DOS PROCS. ADMIN. PARA PARCERIAS"));
}

void TDM_GerarArquivos::GeraArquivo533()
{
    GeraMarcadorOSC(QStringLiteral("533"), QStringLiteral("CC.OSC"), QStringLiteral("COMISSÕES DAS PARCERIAS"));
}

void TDM_GerarArquivos::GeraArquivo534()
{
    GeraMarcadorOSC(QStringLiteral("534"), QStringLiteral("MS.OSC"), QStringLiteral("MEMBROS DAS COMISSÕES DAS PARCERIAS"));
}

void TDM_GerarArquivos::GeraArquivo535()
{
    GeraMarcadorOSC(QStringLiteral("535"), QStringLiteral("OC.OSC"), QStringLiteral("ORGANIZAÇÕES DA SOCIEDADE CIVIL"));
}

void TDM_GerarArquivos::GeraArquivo536()
{
    GeraMarcadorOSC(QStringLiteral("536"), QStringLiteral("DS.OSC"), QStringLiteral("DOTAÇÕES UTILIZADAS PARA PARCERIAS"));
}

void TDM_GerarArquivos::GeraArquivo537()
{
    GeraMarcadorOSC(QStringLiteral("537"), QStringLiteral("PS.OSC"), QStringLiteral("PARCERIAS"));
}
