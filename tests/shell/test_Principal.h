// What the main-window tests share: a year database (with the demo municipality when asked)
// and a Kelvro.ini in local mode pointing at it, in a temporary folder that plays the
// executable's folder.
#pragma once

#include "Aplicacao.h"
#include "BaseDados.h"
#include "DadosDemo.h"
#include "IniFile.h"
#include "TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class AmbientePrincipal {
public:
    explicit AmbientePrincipal(bool comDemo, int ano = 2026) : base(ano)
    {
        if (comDemo)
            demo::GeraBaseDemo(base.conexao(), ano, 1);
        base.conexao().close();  // the program under test attaches by itself
        EscreveKelvro(QString::number(ano), base.pasta());
        DefineDiretorioExe(exe.path());
        Aplicacao::limpaSolicitacao();
    }
    ~AmbientePrincipal()
    {
        DefineDiretorioExe(QString());
        Aplicacao::limpaSolicitacao();
    }

    // Kelvro.ini of the executable's folder, its databases under `pastaBases`.
    void EscreveKelvro(const QString &ano, const QString &pastaBases)
    {
        TIniFile ini(ArquivoKelvro());
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("ano"), ano);
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Servidor"), QString());
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("Caminho_Base_Dados"), pastaBases + QLatin1Char('/'));
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        ini.WriteString(QStringLiteral("KELVRO"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    }
    QString ArquivoKelvro() const { return QDir(exe.path()).filePath(QStringLiteral("Kelvro.ini")); }

    TestDatabase base;
    QTemporaryDir exe;
};
