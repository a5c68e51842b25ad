// Unit UImportaFolha: the screen that imports the month's nine payroll files (".CPF") into
// SIM951 ... SIM959; the import itself is TImportacaoFolha.
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmImportaFolha : public QDialog {
    Q_OBJECT

public:
    explicit TfrmImportaFolha(QWidget *parent = nullptr);

    int Mexer = 0;    // the exercise year, from "Kelvro.ini"
    QString Caminho;  // the folder of the last run

    QLineEdit *EdDiretorio = nullptr;
    QPushButton *BtnDiretorio = nullptr;
    QComboBox *CboMes = nullptr;
    QCheckBox *ChkExcluir = nullptr;
    QProgressBar *Progresso = nullptr;
    QPushButton *BtnImportar = nullptr;
    QPushButton *BtnVoltar = nullptr;
    std::array<QLabel *, 9> V{};     // success signs
    std::array<QLabel *, 9> X{};     // failure signs
    std::array<QLabel *, 9> LabX{};  // counts

    // Reads the year and the last folder (what showing the screen does).
    void FormShow();
    void BtnDiretorioClick();
    void BtnImportarClick();

private:
    void Habilita(bool sim);
};
