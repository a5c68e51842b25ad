// The pop-up month calendar of the date edits: a small borderless window with a title
// ("Março/2026"), a month stepper, a close button and a grid of 42 days under the day names.
// The user moves through days, months and years and accepts a day, which goes into the edit.
//
// The data-aware and the plain date edit each have a form of their own on this base; they
// differ in how they are shown and in what accepting a day does (Aceita).
#pragma once

#include <QDate>
#include <QPoint>
#include <QWidget>

class QLabel;
class GradeCalendario;
class SetasMes;

class TFrmCalendario : public QWidget {
    Q_OBJECT

public:
    static constexpr int Largura = 179;
    static constexpr int Altura = 131;

    ~TFrmCalendario() override;

    QDate DataAtiva() const { return ativa_; }
    // Makes the date active and shows its month, with its day selected.
    void DefineDataAtiva(const QDate &data);

    // The title as shown: the month's name and the year, "Março/2026".
    QString Titulo() const;
    // Day cells: column 0 (Sunday) to 6, row 1 to 6; row 0 holds the day names.
    QDate DataCelula(int coluna, int linha) const;
    QString TextoCelula(int coluna, int linha) const;
    QPoint CelulaSelecionada() const;  // (column, row)

    // A step of the month stepper: +1 or -1; with Shift the year moves by one, with Ctrl
    // (and not Shift) by ten, otherwise the month; the day is cut to the new month's length.
    void PassoMes(int passo, Qt::KeyboardModifiers modificadores);

    // Where the calendar opens for an edit whose client area starts at the screen point
    // origemCliente: under the edit, left-aligned with it; aligned to its right edge when the
    // desktop is too narrow to the right, above it when too short below.
    static QPoint Posicao(const QPoint &origemCliente, const QSize &tamanhoEdit, const QRect &desktop);
    void PosicionaJuntoA(const QWidget *edit);
    // Makes the calendar a tool window of the edit's window: a window of its own would be
    // blocked by a modal screen (clicks and keys lost) and would outlive it; this one stays
    // above its window, works inside it and closes when it is hidden or closed.
    void PertenceAJanelaDe(QWidget *edit);

    // True while the title shows the colours of the active window.
    bool TituloAtivo() const { return tituloAtivo_; }

protected:
    explicit TFrmCalendario(QWidget *parent = nullptr);

    // Placed at the edit and belonging to its window, on the date, shown and active.
    void AbreJuntoA(QWidget *edit, const QDate &data);

    // Accepting the active date (double click or Enter on the grid).
    virtual void Aceita(const QDate &data) = 0;
    // Whether losing the activation closes the calendar (the owner's AutoHideCalendar).
    virtual bool FechaAoDesativar() const = 0;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GradeCalendario;
    void preenche();
    void celulaEscolhida(int coluna, int linha);  // a click or a key on the grid, not our own move
    void aceitaAtiva() { Aceita(ativa_); }
    void pintaTitulo(bool ativo);
    void comecaArrasto(const QPoint &global) { ultimaPosicao_ = global; }
    void arrasta(const QPoint &global);

    QDate ativa_;
    QLabel *titulo_ = nullptr;
    SetasMes *setas_ = nullptr;
    GradeCalendario *grade_ = nullptr;
    QPoint ultimaPosicao_;
    bool tituloAtivo_ = false;
};
