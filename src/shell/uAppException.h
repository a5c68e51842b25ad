// Unit uAppException: the handler of every exception that no screen caught. It turns the
// messages of the database layers into Portuguese boxes, hides internal faults and reconnects
// after a lost connection.
#pragma once

#include <QApplication>
#include <QObject>

#include <exception>
#include <functional>

class QEvent;

// Owns the handler; never shown. One instance, frmAppException, owned by the application.
class TfrmAppException : public QObject {
    Q_OBJECT
public:
    explicit TfrmAppException(QObject *owner = nullptr);
    ~TfrmAppException() override;

    // Shows the exception the way its class asks (EAbort shows nothing). Raises only when a
    // lost connection cannot be opened again.
    void AppException(QObject *sender, const std::exception &E);
};

extern TfrmAppException *frmAppException;

// Creates frmAppException when there is none yet and makes its AppException the application's
// exception handler. LocalizaIni calls it on every call (TAplicacao arranges that).
void InstalaTratamentoExcecao();

// The application of the program. Qt lets no exception pass through its event loop, so every
// event is delivered under a guard that hands what escapes an event handler (a click, a key, a
// timer, a queued call) to the exception handler; the loop goes on afterwards.
class TAplicacao : public QApplication {
    Q_OBJECT
public:
    // Also makes LocalizaIni install the handler of this unit.
    TAplicacao(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    using TratadorExcecao = std::function<void(QObject *sender, const std::exception &E)>;
    // The application's exception handler; an empty one restores the default display.
    static void DefineTratadorExcecao(TratadorExcecao tratador);
    static bool TemTratadorExcecao();

    // Hands an exception to the handler: EAbort passes silently, anything else goes to the
    // handler, or, without one, to the default display (the message in an error box). An
    // exception the handler raises is shown by the default display. Never raises.
    static void TrataExcecao(QObject *sender, std::exception_ptr excecao = std::current_exception());
    static void MostraExcecao(const std::exception &E);
};

// Installs Qt's Portuguese (Brazil) texts for its own dialogs and buttons; false when the
// translation files are not installed (the texts stay in English). TAplicacao calls it.
bool CarregaTraducoesQt(QCoreApplication *app);

// Runs the body of main under the same guard: an exception that escapes it is handed to the
// exception handler and main returns 1; an EAbort ends it with the code of the termination
// asked for (0 when none was).
int ExecutaProtegido(const std::function<int()> &corpo);

// A lost database connection: shows "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" with the engine's
// text on the next line, and closes and opens dm->Conexao again (a reconnection that fails
// raises). False, and nothing done, for any other exception.
bool TrataConexaoPerdida(const std::exception &E);

// The text of an exception: the database layers' messages, what() of the others.
QString MensagemExcecao(const std::exception &E);

// Why something stopped, for a line that tells the user: a database error says in Portuguese
// what happened ("a conexão com o banco de dados foi perdida...") and then gives the engine's
// own text; any other exception is its text.
QString MotivoExcecao(const std::exception &E);
