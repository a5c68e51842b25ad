// Unit UOpenDiretorio: the folder picker, a tree of the machine's folders with buttons to
// create and remove a folder.
#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QPushButton;
class QStatusBar;
class QTreeView;

// Created by the caller and shown with MostraFormComFundo; the caller reads
// DiretorioSelecionado and uses it only when that folder exists.
class TfrmOpenDiretorio : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOpenDiretorio(QWidget *parent = nullptr);

    // The chosen folder, ending with a separator; empty when nothing was chosen.
    QString DiretorioSelecionado;

    QFileSystemModel *Modelo = nullptr;
    QTreeView *RzShellTree1 = nullptr;
    QStatusBar *RzStatusBar1 = nullptr;  // the folder being chosen
    QPushButton *btnNovaPasta = nullptr;
    QPushButton *btnDeletarPasta = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnSair = nullptr;

    // The folder the status bar shows.
    QString Caminho() const;

    // The folder the tree opens at, from the field the picker fills: that folder chosen (in
    // view, in the status bar) when it exists; otherwise the user's documents folder, in view
    // but not chosen. The tree keeps it in view while its folders are being read.
    void AbreEm(const QString &pasta);
    // The folder the tree opens at (the documents folder until AbreEm names another).
    QString PastaInicial() const { return inicial_; }

    // What the tree's selection change does: the status bar shows the folder with a
    // separator at its end.
    void AlteraSelecao(const QString &pasta);
    // "Selecionar": takes the status bar's folder when it exists and closes (mrOk); otherwise
    // the invalid-path message.
    void Selecionar();
    // "Sair": nothing chosen, closes (mrCancel).
    void Sair();
    // "Nova Pasta" once the name is known: creates the status bar's folder + nome with every
    // missing level, or tells that it exists.
    void NovaPasta(const QString &nome);
    // "Deletar Pasta": removes the status bar's folder when it is empty (silently nothing
    // otherwise); the invalid-path message when it does not exist.
    void DeletarPasta();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PerguntaNovaPasta();
    void mostraInicial();
    QString caminho_;
    QString inicial_;
    bool escolheInicial_ = false;
};
