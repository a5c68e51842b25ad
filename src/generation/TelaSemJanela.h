// The generation screen's controls without a window: every control the engine reaches through
// its Tela record, named and filled as on the screen, with the screen's check-box rules. The
// headless run and the tests drive the engine through it exactly as the screen does.
#pragma once

#include "TelaGeracao.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class TDM_GerarArquivos;

class TelaSemJanela {
public:
    // Creates the controls, fills motor.Tela and installs the engine's two callbacks.
    explicit TelaSemJanela(TDM_GerarArquivos &motor);
    ~TelaSemJanela();
    TelaSemJanela(const TelaSemJanela &) = delete;
    TelaSemJanela &operator=(const TelaSemJanela &) = delete;

    QWidget *Raiz() const { return raiz_.get(); }
    QCheckBox *Caixa(const QString &nome) const;
    QComboBox *Combo(const QString &nome) const;
    QLineEdit *Edit(const QString &nome) const;

    // The month: the item InicioDoItemMes gives; runs the month change as the screen does.
    // False when there is no such item.
    bool EscolheMes(const QString &mes);
    // The item of a combo that begins with the text ("PR", "X"); false when none does.
    bool EscolheItem(const QString &combo, const QString &inicio);

    // The file checkboxes take the state of their group ("Marcar/Desmarcar Todos.").
    void SincronizaArquivos();
    // Counts the ticked files into the engine's _QtdProc and lists them in _ListaEtiquetas.
    void MontaListaEtiquetas();
    // What the generate button does: copy the choices into the engine, count the files, run.
    void Gerar();

private:
    TDM_GerarArquivos &motor_;
    std::unique_ptr<QWidget> raiz_;
};

// The index of the first of `itens` that begins with `inicio` (case aside), -1 when none does:
// how a choice given as text ("PR", "X") is read as the screen's item.
int IndiceDoItem(const QStringList &itens, const QString &inicio);
// The beginning of a month's item ("01 -") for a month given in one or two digits ("1", "01").
QString InicioDoItemMes(const QString &mes);
