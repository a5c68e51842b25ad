// The four-function calculator of the number edit, apart from its window: the running value,
// the number being typed (the entry), the pending operator and the text of the display.
// Operations chain left to right ("2 * 3 +" shows 6); "E" on the display is an error (a
// division by zero, a result too large to show) and stays until a number is typed or the
// calculator is cleared.
#pragma once

#include <QChar>
#include <QString>

class Calculadora {
public:
    enum class Operador { Nenhum, Soma, Subtracao, Multiplicacao, Divisao };
    // What a key asks of the window around the calculator.
    enum class Pedido { Nada, Confirmar };

    // The longest entry, and the longest text a percentage leaves as the entry.
    static constexpr int TamanhoEntrada = 14;

    Calculadora() { Reinicia(); }

    // Running value 0, no entry, no operator; the display is left as it is.
    void Reinicia();
    // Reset and the display "0" (CE, Esc).
    void Limpa();
    // The entry cleared and the display "0"; the running value and the operator stay (C).
    void LimpaEntrada();
    // Reset with value as the running value, shown on the display.
    void Carrega(double valor);

    // A character typed on the calculator or passed by a button: digits, the decimal
    // separator (a comma, a full stop or a middle dot), Backspace, + - * / %, Enter or =,
    // Esc, C, T (sign), O (OK). Anything else is ignored.
    Pedido Tecla(QChar c);

    void Operacao(Operador op);
    void Resultado();
    void Sinal();
    void Percentual();

    const QString &Visor() const { return visor_; }
    bool VisorComErro() const { return visor_ == QLatin1String("E"); }
    double Acumulado() const { return acumulado_; }
    const QString &Entrada() const { return entrada_; }
    Operador Pendente() const { return pendente_; }

private:
    void entra(QChar c);
    double valorEntrada() const;
    void calcula();
    void mostraAcumulado();
    void erro();

    double acumulado_ = 0;
    QString entrada_;
    Operador pendente_ = Operador::Nenhum;
    bool entradaMudou_ = false;
    QString visor_ = QStringLiteral("0");
};
