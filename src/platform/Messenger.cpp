/*
 * Every message box goes through one replaceable presenter held in a function-local static. mostra
 * calls it and turns mrNone into mrCancel. defineApresentador swaps it, putting the terminal
 * writer back when given an empty one. MessengerRoteiro installs a recording presenter for its
 * lifetime and restores the previous one when destroyed.
 */
#include "Messenger.h"

#include <algorithm>
#include <cstdio>

namespace {

int padrao(const PedidoMensagem &p)
{
    if (p.botoes.empty())
        return mrCancel;
    // An index out of range falls back to the first button: botaoPadrao 5 with two buttons answers
    // botoes[0].
    const int i = (p.botaoPadrao >= 0 && p.botaoPadrao < int(p.botoes.size())) ? p.botaoPadrao : 0;
    return p.botoes[size_t(i)];
}

int apresentaNoTerminal(const PedidoMensagem &p)
{
    EscreveMensagemNoTerminal(p);
    return padrao(p);
}

Messenger::Apresentador &atual()
{
    static Messenger::Apresentador a = apresentaNoTerminal;
    return a;
}

}  // namespace

int RespostaDeEsc(const PedidoMensagem &pedido)
{
    const auto tem = [&](int resultado) { return std::find(pedido.botoes.begin(), pedido.botoes.end(), resultado) != pedido.botoes.end(); };
    if (tem(mrCancel))
        return mrCancel;
    if (pedido.botoes.size() == 1)
        return pedido.botoes.front();
    // For {mrYes, mrNo} there is no Cancel and more than one button, so Esc answers mrNo.
    for (const int resultado : {mrAbort, mrNo})
        if (tem(resultado))
            return resultado;
    return mrCancel;
}

void EscreveMensagemNoTerminal(const PedidoMensagem &pedido)
{
    std::fprintf(stderr, "[%s] %s\n", pedido.titulo.toLocal8Bit().constData(), pedido.texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

int Messenger::mostra(const PedidoMensagem &pedido)
{
    const int r = atual() ? atual()(pedido) : apresentaNoTerminal(pedido);
    return r == mrNone ? mrCancel : r;
}

Messenger::Apresentador Messenger::defineApresentador(Apresentador apresentador)
{
    // The old presenter is moved out before the new one is stored, so the caller gets it back
    // intact.
    Apresentador antes = std::move(atual());
    atual() = apresentador ? std::move(apresentador) : Apresentador(apresentaNoTerminal);
    return antes;
}

MessengerRoteiro::MessengerRoteiro()
{
    // The lambda captures this; copying is deleted and the destructor restores the previous
    // presenter, so it never outlives the object.
    anterior_ = Messenger::defineApresentador([this](const PedidoMensagem &p) {
        mostradas_.push_back(p);
        if (respostas_.empty())
            return padrao(p);
        const int r = respostas_.front();
        respostas_.pop_front();
        return r;
    });
}

MessengerRoteiro::~MessengerRoteiro() { Messenger::defineApresentador(std::move(anterior_)); }

QString ValorNaMensagem(const QString &valor, int limite)
{
    if (valor.size() <= limite)
        return QLatin1Char('"') + valor + QLatin1Char('"');
    // A character outside the basic plane is not split in two.
    const int corte = valor.at(limite - 1).isHighSurrogate() ? limite - 1 : limite;
    // With limite 60 and a high surrogate at index 59, the cut is at 59 characters.
    return QLatin1Char('"') + valor.left(corte) + QStringLiteral("...\" (%1 caracteres)").arg(valor.size());
}
