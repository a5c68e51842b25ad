// Every message box of the system goes through here, so that the same code runs with a screen,
// headless, or under a test that answers and records the boxes.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Simples: no icon, the caller's title (the application's when it gives none).
enum class TipoMensagem { Informacao, Advertencia, Erro, Pergunta, Simples };

// Modal results, with the values the callers compare against.
enum ResultadoModal : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct PedidoMensagem {
    QString titulo;
    QString texto;
    TipoMensagem tipo = TipoMensagem::Informacao;
    std::vector<int> botoes{mrOk};  // modal result of each button, in the order shown
    QStringList legendas;            // custom captions, one per button (empty: standard ones)
    int botaoPadrao = 0;             // index into botoes
};

class Messenger {
public:
    using Apresentador = std::function<int(const PedidoMensagem &)>;

    // Shows the box through the current presenter and returns the modal result; a box closed
    // without a button answers mrCancel.
    static int mostra(const PedidoMensagem &pedido);

    // Installs a presenter and returns the previous one. Without one, boxes are written to
    // standard error and answered with their default button.
    static Apresentador defineApresentador(Apresentador apresentador);
};

// The answer Esc gives a box, as the screen's boxes take it: its Cancel, its only button, else its
// Abort, else its No; mrCancel for a box none of these closes.
int RespostaDeEsc(const PedidoMensagem &pedido);
// Writes the box to standard error ("[title] text"), as a program without a screen shows it.
void EscreveMensagemNoTerminal(const PedidoMensagem &pedido);

// For tests and the headless run: records every box and answers from a queue of results
// (the default button when the queue is empty). Restores the previous presenter when it dies.
class MessengerRoteiro {
public:
    MessengerRoteiro();
    ~MessengerRoteiro();
    MessengerRoteiro(const MessengerRoteiro &) = delete;
    MessengerRoteiro &operator=(const MessengerRoteiro &) = delete;

    void responde(int resultado) { respostas_.push_back(resultado); }
    const std::vector<PedidoMensagem> &mostradas() const { return mostradas_; }
    void limpa() { mostradas_.clear(); }

private:
    Messenger::Apresentador anterior_;
    std::deque<int> respostas_;
    std::vector<PedidoMensagem> mostradas_;
};

// A value quoted in a message, between double quotes. One longer than `limite` characters is
// cut there and its length is said ("AAAA..." (100000 caracteres)): a refusal of a field that
// holds a whole file still reads as a message.
QString ValorNaMensagem(const QString &valor, int limite = 60);
