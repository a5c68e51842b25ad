// Surroundings of the generation screen's tests: a temporary "executable" folder whose
// Kelvro.ini points at the year's data, every message box recorded, and the user's gestures
// (choosing a month, pressing keys, acting on a modal dialog when it comes up).
#pragma once

#include "BaseDados.h"
#include "DadosDemo.h"
#include "EscolhasDaGeracao.h"
#include "IniFile.h"
#include "Messenger.h"
#include "TestDatabase.h"
#include "UGerarArquivoTXT.h"
#include "uAppException.h"
#include "uDM_GerarArquivos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace telageracao {

// Picks the month whose item begins with the two digits, as the user does in the list.
inline void escolheMes(TfrmGeraArquivoTXT &f, const QString &mes)
{
    const int i = f.CboMesSIM->findText(mes + QStringLiteral(" -"), Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << mes.toStdString();
    f.CboMesSIM->setCurrentIndex(i);
    emit f.CboMesSIM->activated(i);
}

inline void pressiona(QWidget *alvo, int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent desce(QEvent::KeyPress, tecla, mods);
    QCoreApplication::sendEvent(alvo, &desce);
    QKeyEvent sobe(QEvent::KeyRelease, tecla, mods);
    QCoreApplication::sendEvent(alvo, &sobe);
}

// Acts on the first modal dialog of class D that comes up while `abre` runs; `abre` returns
// once the dialog has closed. False when no such dialog came up.
template <class D>
bool comDialogo(const std::function<void()> &abre, const std::function<void(D &)> &acao)
{
    bool visto = false;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget()); d && d->isVisible() && !visto) {
            visto = true;
            vigia.stop();
            acao(*d);
        }
    });
    vigia.start();
    abre();
    vigia.stop();
    return visto;
}

// Every group checkbox and every file checkbox with its tick state, as one text per box.
inline QStringList marcas(const TfrmGeraArquivoTXT &f)
{
    QStringList s;
    for (const QCheckBox *c : f.findChildren<QCheckBox *>())
        s << c->objectName() + (c->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
    return s;
}

// A screen in a temporary "executable" folder whose Kelvro.ini points at a data folder; the
// exercise year is 2026; no database.
class TelaSemBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid());
        ASSERT_TRUE(dados.isValid());
        DefineDiretorioExe(exe.path());
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), dados.path());
        // The year's data folder, where the parameter file lives.
        ASSERT_TRUE(QDir(dados.path()).mkpath(QStringLiteral("ARQ2026")));
        AnoExercicio = QStringLiteral("2026");
    }
    void TearDown() override
    {
        AnoExercicio.clear();
        DefineDiretorioExe(QString());
    }

    QString naPastaExe(const QString &nome) const { return QDir(exe.path()).filePath(nome); }

    QTemporaryDir exe;
    QTemporaryDir dados;
    MessengerRoteiro caixas;
};

// The demo municipality's database, built once for the suite, with the connection module open
// on it for each test and an output folder of the test's own.
class TelaComBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = new TestDatabase(2026);
        demo::GeraBaseDemo(base->conexao(), 2026, 1);
        base->conexao().close();
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(base);
        ASSERT_TRUE(exe.isValid());
        DefineDiretorioExe(exe.path());
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base->pasta());
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        dm->CdsCliente.Open();  // opens the year's database and sets the exercise year
        dm->CdsCliente.Close();
    }
    void TearDown() override
    {
        dm = nullptr;
        if (modulo)
            modulo->Conexao.close();
        modulo.reset();
        DefineDiretorioExe(QString());
    }

    // The choices of the demo month on a shown screen, made as the user makes them.
    void escolheDemo(TfrmGeraArquivoTXT &f, const QString &mes = QStringLiteral("01"))
    {
        ASSERT_TRUE(EscolheDemo(f, saida.path(), mes)) << mes.toStdString();
    }

    QString naSaida(const QString &nome) const { return QDir(saida.path()).filePath(QStringLiteral("PAAAA/") + nome); }

    inline static TestDatabase *base = nullptr;
    QTemporaryDir exe;
    QTemporaryDir saida;
    MessengerRoteiro caixas;
    std::unique_ptr<Tdm> modulo;
};

}  // namespace telageracao
