#include "Calculadora.h"

#include "ConfiguracaoRegional.h"
#include "RegrasNumero.h"

#include <cmath>

namespace {

// From here on a result no longer fits the display.
constexpr double LimiteVisor = 1e15;

}  // namespace

void Calculadora::Reinicia()
{
    acumulado_ = 0;
    entrada_.clear();
    pendente_ = Operador::Nenhum;
    entradaMudou_ = false;
}

void Calculadora::Limpa()
{
    Reinicia();
    visor_ = QStringLiteral("0");
}

void Calculadora::LimpaEntrada()
{
    entrada_.clear();
    visor_ = QStringLiteral("0");
}

void Calculadora::Carrega(double valor)
{
    Reinicia();
    acumulado_ = valor;
    visor_ = RegrasNumero::FormataGeral(valor);
}

Calculadora::Pedido Calculadora::Tecla(QChar c)
{
    const QChar d = ConfiguracaoRegional::Atual().separadorDecimal;
    if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QChar(0xB7))
        c = d;
    if (c == QLatin1Char('\b') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
        entra(c);
    } else if (c == d) {
        if (!entrada_.contains(d))  // a second separator in one number is ignored
            entra(c);
    } else if (c == QLatin1Char('+')) {
        Operacao(Operador::Soma);
    } else if (c == QLatin1Char('-')) {
        Operacao(Operador::Subtracao);
    } else if (c == QLatin1Char('*')) {
        Operacao(Operador::Multiplicacao);
    } else if (c == QLatin1Char('/')) {
        Operacao(Operador::Divisao);
    } else if (c == QLatin1Char('%')) {
        Percentual();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('=')) {
        Resultado();
    } else if (c == QChar(0x1b)) {
        Limpa();
    } else if (c == QLatin1Char('C') || c == QLatin1Char('c')) {
        LimpaEntrada();
    } else if (c == QLatin1Char('T') || c == QLatin1Char('t')) {
        Sinal();
    } else if (c == QLatin1Char('O') || c == QLatin1Char('o')) {
        return Pedido::Confirmar;
    }
    return Pedido::Nada;
}

void Calculadora::entra(QChar c)
{
    if (c == QLatin1Char('\b')) {
        if (entrada_.isEmpty())
            return;
        entrada_.chop(1);
        visor_ = entrada_.isEmpty() ? QStringLiteral("0") : entrada_;
        return;
    }
    if (entrada_.size() >= TamanhoEntrada)
        return;
    entrada_ += c;
    entradaMudou_ = true;
    visor_ = entrada_;
}

double Calculadora::valorEntrada() const
{
    // An entry of only a separator or a sign is 0, not an error.
    return RegrasNumero::LeGeral(entrada_);
}

void Calculadora::Operacao(Operador op)
{
    if (entradaMudou_ && pendente_ != Operador::Nenhum) {
        calcula();
        mostraAcumulado();
        entrada_.clear();
    } else if (acumulado_ == 0 || !entrada_.isEmpty()) {
        acumulado_ = valorEntrada();
        entrada_.clear();
    }
    pendente_ = op;
    entradaMudou_ = false;
}

void Calculadora::calcula()
{
    const double v = valorEntrada();
    switch (pendente_) {
    case Operador::Soma: acumulado_ += v; break;
    case Operador::Subtracao: acumulado_ -= v; break;
    case Operador::Multiplicacao: acumulado_ *= v; break;
    case Operador::Divisao:
        if (v == 0)
            erro();
        else
            acumulado_ /= v;
        break;
    case Operador::Nenhum: break;
    }
}

void Calculadora::erro()
{
    Reinicia();
    visor_ = QStringLiteral("E");
}

void Calculadora::mostraAcumulado()
{
    if (VisorComErro())
        return;
    visor_ = std::fabs(acumulado_) < LimiteVisor ? RegrasNumero::FormataGeral(acumulado_) : QStringLiteral("E");
}

void Calculadora::Resultado()
{
    if (!entradaMudou_ || pendente_ == Operador::Nenhum)
        return;
    calcula();
    mostraAcumulado();
    entrada_.clear();
    pendente_ = Operador::Nenhum;
    entradaMudou_ = false;
}

void Calculadora::Sinal()
{
    if (acumulado_ != 0 && entrada_.isEmpty()) {
        acumulado_ = -acumulado_;
        mostraAcumulado();
    } else if (!entrada_.isEmpty()) {
        if (entrada_.startsWith(QLatin1Char('-')))
            entrada_.remove(0, 1);
        else
            entrada_.prepend(QLatin1Char('-'));
        visor_ = entrada_;
    }
}

void Calculadora::Percentual()
{
    if (entrada_.isEmpty())
        return;
    const double valor = valorEntrada() / 100 * acumulado_;
    // The result becomes the entry, which holds 14 characters: cutting its text would drop
    // digits of the integer part or the exponent (a value ten times smaller, or another
    // number). Fewer decimals keep the value; a number that cannot fit is an error.
    QString texto = RegrasNumero::FormataGeral(valor);
    if (texto.size() > TamanhoEntrada) {
        const QChar d = ConfiguracaoRegional::Atual().separadorDecimal;
        if (texto.contains(QLatin1Char('E'))) {
            erro();
            return;
        }
        const qsizetype p = texto.indexOf(d);
        int decimais = p < 0 ? 0 : qMax(0, int(TamanhoEntrada - p - 1));
        texto = RegrasNumero::FormataFixo(valor, decimais);
        while (texto.size() > TamanhoEntrada && decimais > 0)  // rounding carried a digit
            texto = RegrasNumero::FormataFixo(valor, --decimais);
        if (texto.contains(d)) {
            while (texto.endsWith(QLatin1Char('0')))
                texto.chop(1);
            if (texto.endsWith(d))
                texto.chop(1);
        }
        if (texto.size() > TamanhoEntrada) {
            erro();
            return;
        }
    }
    visor_ = texto;
    entrada_ = texto;
}
