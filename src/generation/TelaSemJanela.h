// The generation screen's controls without a window: every control the engine reaches through
// its Tela record, named and filled as on the screen, with the screen's check-box rules. The
// headless run and the tests drive the engine through it exactly as the screen does.
#pragma once

#include "TelaGeracao.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSocketNotifier;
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

    // The month: the item that begins with the two digits ("00" to "12"); runs the month
    // change as the screen does. False when there is no such item.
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

// Ctrl+C (SIGINT), the system's request to end (SIGTERM) and a closed terminal or session
// (SIGHUP) press "Cancelar" on a headless run while the object lives: the file being written is
// finished and closed, then the run stops as a cancelled one, so an interrupted run leaves no
// file cut short. The signal is seen when the run lets pending events through (at every file).
// One object at a time; the signals' earlier handling comes back when it is destroyed.
class InterrupcaoPorSinal {
public:
    explicit InterrupcaoPorSinal(TDM_GerarArquivos &motor);
    ~InterrupcaoPorSinal();
    InterrupcaoPorSinal(const InterrupcaoPorSinal &) = delete;
    InterrupcaoPorSinal &operator=(const InterrupcaoPorSinal &) = delete;

    // The signal received (SIGINT, SIGTERM, SIGHUP), 0 while none was.
    int Sinal() const { return sinal_; }

private:
    TDM_GerarArquivos &motor_;
    std::unique_ptr<QSocketNotifier> aviso_;
    int sinal_ = 0;
};
