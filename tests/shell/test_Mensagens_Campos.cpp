// Edit and browse modes of a register form: one control of every kind and tag, with the
// suite's own controls played by small stand-ins that carry their class names.
#include "funcoes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <map>

// Stand-ins for the controls of the suite, built on the Qt widgets the real ones derive from;
// local to this file, so that they never meet the real classes at link time.
namespace {

class TKelvroDBGrid : public QTableView {
    Q_OBJECT
};
class TDBEdit : public QLineEdit {
    Q_OBJECT
};
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
};
class TRzDBRadioGroup : public QGroupBox {
    Q_OBJECT
};
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
};
class TRzDBComboBox : public QComboBox {
    Q_OBJECT
};
// The data-aware edits carry their embedded button as a child.
class TEvDBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    TEvDBDateEdit() { botao = new QToolButton(this); }
    QToolButton *botao;
};
class TEvDBNumEdit : public QLineEdit {
    Q_OBJECT
};
class TEvDBTimeEdit : public QLineEdit {
    Q_OBJECT
};
class TEvEditBtn : public QLineEdit {
    Q_OBJECT
};

enum class Estado { Liga, Desliga, Mantem };
enum class Cor { Nenhuma, Branca, Cinza, Grade99 };

QColor CorDe(Cor c)
{
    switch (c) {
    case Cor::Branca: return QColor(0xFF, 0xFF, 0xFF);
    case Cor::Cinza: return QColor(0xEC, 0xE9, 0xD8);    // $D8E9EC
    case Cor::Grade99: return QColor(0xEF, 0xEF, 0xE6);  // $E6EFEF
    case Cor::Nenhuma: break;
    }
    return QColor(Qt::magenta);  // the colour every control starts with
}

struct Modo {
    Estado estado;
    Cor cor;
    bool limpa;
};

struct Caso {
    const char *nome;
    Modo edicao;    // LiberaCampos
    Modo navegacao; // BloqueiaCampos
};

const Modo liga{Estado::Liga, Cor::Nenhuma, false};
const Modo desliga{Estado::Desliga, Cor::Nenhuma, false};
const Modo mantem{Estado::Mantem, Cor::Nenhuma, false};
const Modo branco{Estado::Liga, Cor::Branca, false};
const Modo cinza{Estado::Desliga, Cor::Cinza, false};
const Modo brancoLimpo{Estado::Liga, Cor::Branca, true};
const Modo cinzaLimpo{Estado::Desliga, Cor::Cinza, true};

// What each control of the form must look like in each mode.
const Caso kCasos[] = {
    // grids: the striped one is also a data grid, so the data grid's colours apply to it
    {"SIPDBGrid1", {Estado::Desliga, Cor::Grade99, false}, {Estado::Liga, Cor::Grade99, false}},
    {"gradeListradaLibera", {Estado::Liga, Cor::Cinza, false}, {Estado::Liga, Cor::Branca, false}},
    {"gradeSimples", {Estado::Desliga, Cor::Cinza, false}, {Estado::Liga, Cor::Branca, false}},
    {"gradeSimples99Libera", {Estado::Liga, Cor::Grade99, false}, {Estado::Liga, Cor::Grade99, false}},
    // data-aware edits and memos: never cleared
    {"DbEdit1", branco, cinza},
    {"DbEdit55", cinza, branco},
    {"DbEdit66", cinza, cinza},
    {"DbMemo1", branco, cinza},
    {"DbMemo55", cinza, cinza},  // the memo's second row wins while browsing
    {"chkAtivo", liga, desliga},
    {"rdTipo", liga, desliga},
    {"rdOpcao55", desliga, liga},
    {"cboLookup", branco, cinza},
    {"memoObs", brancoLimpo, cinzaLimpo},
    // masked edits: 66 means nothing to them
    {"edPesquisar", cinzaLimpo, brancoLimpo},
    {"edMascara", brancoLimpo, cinzaLimpo},
    {"edMascara66", brancoLimpo, cinzaLimpo},
    // plain edits: 66 is locked and keeps its text
    {"edNome", brancoLimpo, cinzaLimpo},
    {"edBusca55", cinzaLimpo, brancoLimpo},
    {"edCodigo66", cinza, cinza},
    {"EvDBDateEdit1", branco, cinza},
    {"EvDBNumEdit1", branco, cinza},
    {"EvDBTimeEdit1", branco, cinza},  // a field of its mode like the date and number edits
    {"EditArq", mantem, mantem},
    // plain combos change only when browsing
    {"cboMes", mantem, cinza},
    {"cboFiltro55", mantem, branco},
    {"cboFixo66", mantem, cinza},
    {"cboDB", branco, cinza},
    {"cboDB55", cinza, branco},
    {"cboDB66", cinza, cinza},
    // speed buttons
    {"spHelp", liga, liga},   // tag 99
    {"spLookup", desliga, liga},
    // bit buttons
    {"BitOk", liga, desliga},
    {"BitCancelar", liga, desliga},
    {"BitInserir", desliga, liga},
    {"btnFechar", desliga, liga},  // tag 66, but the close button
    {"BitImprimir66", desliga, desliga},
    // repeat buttons
    {"rfSobe", desliga, liga},
    {"rfSobe55", liga, desliga},
    {"rfSobe66", desliga, desliga},
    // controls of no kind of the table
    {"spinQtd", mantem, mantem},
};

class ModosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        // Part of the controls sit inside a group box and a tab page, as on the register screens.
        auto *grupo = new QGroupBox(&form);
        layout->addWidget(grupo);
        auto *layoutGrupo = new QVBoxLayout(grupo);
        auto *abas = new QTabWidget(&form);
        layout->addWidget(abas);
        auto *pagina = new QWidget;
        abas->addTab(pagina, QStringLiteral(" Visualizar "));
        auto *layoutPagina = new QVBoxLayout(pagina);

        int n = 0;
        auto poe = [&](QWidget *w, const char *nome, int tag = 0) {
            w->setObjectName(QString::fromLatin1(nome));
            if (tag)
                w->setProperty("tag", tag);
            (n++ % 3 == 0 ? layout : n % 3 == 1 ? layoutGrupo : layoutPagina)->addWidget(w);
            controles[nome] = w;
            return w;
        };

        poe(new TKelvroDBGrid, "SIPDBGrid1", 99);
        poe(new TKelvroDBGrid, "gradeListradaLibera")->setProperty("imeName", QStringLiteral("LIBERA"));
        poe(new QTableView, "gradeSimples");
        poe(new QTableView, "gradeSimples99Libera", 99)->setProperty("imeName", QStringLiteral("LIBERA"));
        poe(new TDBEdit, "DbEdit1");
        poe(new TDBEdit, "DbEdit55", 55);
        poe(new TDBEdit, "DbEdit66", 66);
        poe(new TDBMemo, "DbMemo1");
        poe(new TDBMemo, "DbMemo55", 55);
        poe(new QCheckBox, "chkAtivo");
        poe(new TRzDBRadioGroup, "rdTipo");
        poe(new TRzDBRadioGroup, "rdOpcao55", 55);
        poe(new TDBLookupComboBox, "cboLookup");
        poe(new QPlainTextEdit, "memoObs");
        auto mascarada = [](const char *mascara) {
            auto *e = new QLineEdit;
            e->setInputMask(QString::fromLatin1(mascara));
            return e;
        };
        poe(mascarada("9999999999"), "edPesquisar", 55);
        poe(mascarada("99/99/9999"), "edMascara");
        poe(mascarada("999"), "edMascara66", 66);
        poe(new QLineEdit, "edNome");
        poe(new QLineEdit, "edBusca55", 55);
        poe(new QLineEdit, "edCodigo66", 66);
        data = static_cast<TEvDBDateEdit *>(poe(new TEvDBDateEdit, "EvDBDateEdit1"));
        poe(new TEvDBNumEdit, "EvDBNumEdit1");
        poe(new TEvDBTimeEdit, "EvDBTimeEdit1");
        poe(new TEvEditBtn, "EditArq");
        poe(new QComboBox, "cboMes");
        poe(new QComboBox, "cboFiltro55", 55);
        poe(new QComboBox, "cboFixo66", 66);
        poe(new TRzDBComboBox, "cboDB");
        poe(new TRzDBComboBox, "cboDB55", 55);
        poe(new TRzDBComboBox, "cboDB66", 66);
        poe(new QToolButton, "spHelp", 99);
        poe(new QToolButton, "spLookup", 55);
        poe(new QPushButton, "BitOk", 55);
        poe(new QPushButton, "BitCancelar", 55);
        poe(new QPushButton, "BitInserir");
        poe(new QPushButton, "btnFechar", 66);
        poe(new QPushButton, "BitImprimir66", 66);
        auto repete = [] {
            auto *b = new QToolButton;
            b->setAutoRepeat(true);
            return b;
        };
        poe(repete(), "rfSobe");
        poe(repete(), "rfSobe55", 55);
        poe(repete(), "rfSobe66", 66);
        poe(new QSpinBox, "spinQtd");

        editavel = new QComboBox;
        editavel->setEditable(true);
        editavel->setObjectName(QStringLiteral("cboEditavel"));
        layout->addWidget(editavel);
    }

    // Every control enabled or disabled, magenta, with text "x".
    void Prepara(bool habilitado)
    {
        for (auto &[nome, w] : controles) {
            w->setEnabled(habilitado);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, CorDe(Cor::Nenhuma));
            w->setPalette(p);
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setText(QStringLiteral("12"));
            if (auto *m = qobject_cast<QPlainTextEdit *>(w))
                m->setPlainText(QStringLiteral("x"));
        }
        data->botao->setEnabled(habilitado);
        editavel->setEditText(QStringLiteral("Janeiro"));
    }

    void Confere(const std::function<void(QWidget *)> &rotina, Modo Caso::*modo)
    {
        for (bool inicial : {true, false}) {
            Prepara(inicial);
            rotina(&form);
            for (const Caso &c : kCasos) {
                SCOPED_TRACE(testing::Message() << c.nome << (inicial ? " (habilitado antes)" : " (desabilitado antes)"));
                QWidget *w = controles.at(c.nome);
                const Modo &m = c.*modo;
                const bool esperado = m.estado == Estado::Mantem ? inicial : m.estado == Estado::Liga;
                EXPECT_EQ(w->isEnabledTo(w->parentWidget()), esperado);
                EXPECT_EQ(w->palette().color(QPalette::Base), CorDe(m.cor));
                QString texto, vazio;
                if (auto *e = qobject_cast<QLineEdit *>(w)) {
                    texto = e->text();
                    QLineEdit limpo;  // an emptied masked edit still shows its separators
                    limpo.setInputMask(e->inputMask());
                    vazio = limpo.text();
                } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
                    texto = memo->toPlainText();
                } else {
                    continue;
                }
                EXPECT_EQ(texto == vazio, m.limpa) << texto.toStdString();
            }
            // Parts of a control are left to the control.
            EXPECT_EQ(data->botao->isEnabledTo(data), inicial);
            EXPECT_EQ(editavel->currentText(), QStringLiteral("Janeiro"));
        }
    }

    QWidget form;
    std::map<std::string, QWidget *> controles;
    TEvDBDateEdit *data = nullptr;
    QComboBox *editavel = nullptr;
};

TEST_F(ModosTest, EditModeFollowsKindAndTag)
{
    Confere(LiberaCampos, &Caso::edicao);
}

TEST_F(ModosTest, BrowseModeFollowsKindAndTag)
{
    Confere(BloqueiaCampos, &Caso::navegacao);
}

TEST_F(ModosTest, ADialogOwnedByTheFormKeepsItsControls)
{
    QWidget dialogo(&form, Qt::Dialog);
    auto *edit = new QLineEdit(&dialogo);
    edit->setText(QStringLiteral("abc"));
    BloqueiaCampos(&form);
    EXPECT_TRUE(edit->isEnabledTo(&dialogo));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_NO_THROW(LiberaCampos(nullptr));
}

}  // namespace

#include "test_Mensagens_Campos.moc"
