// Unit UCaminhoNotas: where the text editor that opens the generated files is kept
// (key "BLOCO_NOTAS" of section "PRALM" in "PRALMPARAM.ini" of the year's data folder), and
// the starter of outside programs.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmCaminhoNotas : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCaminhoNotas(QWidget *parent = nullptr);

    QGroupBox *grpCaminho = nullptr;  // " Salvo Arquivos em: "
    QLineEdit *edCaminho = nullptr;
    QToolButton *btnAbrir = nullptr;  // picks the program in a file dialog
    QLabel *lblExplicacao = nullptr;
    QToolButton *spHelp = nullptr;
    QPushButton *btnSalvar = nullptr;

    // The stored editor path; empty when none. Raises what RetornaCaminho raises.
    static QString CaminhoGravado();

    // "&Salvar": stores edCaminho's text and says so; the form stays open. A path the file
    // cannot hold (a character outside Windows-1252) or a file that cannot be written is
    // reported in an error box and nothing is stored.
    void Salvar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Abrir();
};

// Starts the program with its arguments as a process of its own, without waiting for it and
// without a shell between: each argument reaches the program whole, whatever spaces or quotes
// it holds. True when the process started; callers show their own message otherwise.
bool ExecutaComando(const QString &programa, const QStringList &argumentos = {});
