// What the register tests share: the demo municipality's database in a temporary folder, a
// "Kelvro.ini" beside a temporary executable folder pointing at it, and the connection module
// `dm` opened on it; message boxes are recorded, never shown.
#pragma once

#include "BaseDados.h"
#include "ControlesDB.h"
#include "QtImpressao.h"
#include "DadosDemo.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "Messenger.h"
#include "TestDatabase.h"
#include "Transacao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// For the tests that start the main window: the demo municipality's database in a temporary
// folder and a "Kelvro.ini" beside a temporary executable folder pointing at it; message boxes
// are recorded.
struct AmbienteDemo {
    AmbienteDemo() : base(2026)
    {
        demo::GeraBaseDemo(base.conexao(), 2026, 1);
        base.conexao().close();
        EscreveKelvroLocal(exe.path(), QStringLiteral("2026"), base.pasta());
        DefineDiretorioExe(exe.path());
    }
    ~AmbienteDemo() { DefineDiretorioExe(QString()); }

    TestDatabase base;
    QTemporaryDir exe;
    MessengerRoteiro caixas;
};

// Watches, while it lives, for modal dialogs of class T: each one that shows is handed to
// `acao` and closed if `acao` leaves it open (an assertion of `acao` that failed), so a test
// never waits on the dialog it expects; other dialogs are left to GuardaModal.
template <class T>
class VigiaModal {
public:
    explicit VigiaModal(std::function<void(T *)> acao)
    {
        QObject::connect(&relogio_, &QTimer::timeout, [this, acao] {
            auto *p = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!p || !p->isVisible())
                return;
            ++abertos_;
            acao(p);
            if (!p->isVisible())
                return;
            if (auto *d = qobject_cast<QDialog *>(p))
                d->reject();
            else
                p->close();
        });
        relogio_.start(10);
    }
    int Abertos() const { return abertos_; }

private:
    QTimer relogio_;
    int abertos_ = 0;
};

// Closes, as a failure, a modal dialog that stays unanswered for some seconds (a dialog the
// test did not expect, or one its watcher missed): a register test never waits on a dialog.
class GuardaModal {
public:
    GuardaModal()
    {
        QObject::connect(&relogio_, &QTimer::timeout, [this] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela || !janela->isVisible() || janela != aberta_) {
                aberta_ = janela;
                voltas_ = 0;
                return;
            }
            if (++voltas_ < 50)
                return;
            ADD_FAILURE() << "a dialog was left waiting for an answer: " << janela->metaObject()->className();
            voltas_ = 0;
            if (auto *d = qobject_cast<QDialog *>(janela))
                d->reject();
            else
                janela->close();
        });
        relogio_.start(100);
    }

private:
    QTimer relogio_;
    QPointer<QWidget> aberta_;
    int voltas_ = 0;
};

class BaseRegistros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exe_.isValid());
        base_ = std::make_unique<TestDatabase>(2026);
        demo::GeraBaseDemo(base_->conexao(), 2026, 1);
        PreparaBase(base_->conexao());
        base_->conexao().close();

        DefineDiretorioExe(exe_.path());
        EscreveKelvroLocal(exe_.path(), QStringLiteral("2026"), base_->pasta());
        modulo_ = std::make_unique<Tdm>();
        dm = modulo_.get();
        ErrosGravacao = 0;
    }

    void TearDown() override
    {
        ControlaTransacao(QStringLiteral("ROLLBACK"));
        dm = nullptr;
        modulo_->Conexao.close();
        modulo_.reset();
        base_.reset();
        DefineDiretorioExe(QString());
    }

    // Tables of a test's own, made before the connection module opens the database.
    virtual void PreparaBase(fb::Connection &) {}

    // A value read through a connection of the test's own: what the database really holds.
    QVariant Consulta(const QString &sql, const QVariantList &parametros = {})
    {
        auto conexao = base_->novaConexao();
        QVariant valor;
        {
            fb::Statement st(*conexao, sql);
            for (int i = 0; i < parametros.size(); ++i)
                st.setParam(i, parametros.at(i));
            st.execute();
            if (st.next())
                valor = st.value(0);
            st.close();
        }
        conexao->close();
        return valor;
    }
    long long Conta(const QString &sql, const QVariantList &parametros = {})
    {
        return Consulta(sql, parametros).toLongLong();
    }
    void Executa(const QString &sql, const QVariantList &parametros = {})
    {
        auto conexao = base_->novaConexao();
        {
            fb::Statement st(*conexao, sql);
            for (int i = 0; i < parametros.size(); ++i)
                st.setParam(i, parametros.at(i));
            st.execute();
        }
        conexao->close();
    }

    // The save left no transaction of its own open on the connection.
    static bool TransacaoFechada() { return Transacao == nullptr && !dm->Conexao.inTransaction(); }

    // The texts of the boxes shown so far.
    QStringList Caixas() const
    {
        QStringList textos;
        for (const PedidoMensagem &p : caixas.mostradas())
            textos << p.texto;
        return textos;
    }

    // The combo's item that stores `valor`, chosen as a click chooses it.
    static void Escolhe(TRzDBComboBox *combo, const QString &valor)
    {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->ValueAt(i) == valor) {
                combo->setCurrentIndex(i);
                emit combo->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "no item " << valor.toStdString();
    }

    static void Tecla(QWidget *alvo, QEvent::Type tipo, int key)
    {
        QKeyEvent evento(tipo, key, Qt::NoModifier);
        QCoreApplication::sendEvent(alvo, &evento);
    }
    // A key pressed and released on the widget that has the focus at each moment, as a
    // keyboard delivers it.
    static void TeclaNoFoco(QWidget *janela, int key)
    {
        QWidget *alvo = janela->focusWidget() ? janela->focusWidget() : janela;
        Tecla(alvo, QEvent::KeyPress, key);
        alvo = janela->focusWidget() ? janela->focusWidget() : janela;
        Tecla(alvo, QEvent::KeyRelease, key);
    }
    // The screen shown and active, as the user has it.
    static void MostraAtiva(QWidget &form)
    {
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
    }
    // The field's text replaced by the one typed.
    static void Escreve(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(campo))
            e->selectAll();
        Digita(campo, texto);
    }
    static void Digita(QWidget *alvo, const QString &texto)
    {
        for (QChar c : texto) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(alvo, &press);
        }
    }

    MessengerRoteiro caixas;
    GuardaModal guarda_;
    QTemporaryDir exe_;
    std::unique_ptr<TestDatabase> base_;
    std::unique_ptr<Tdm> modulo_;
};
