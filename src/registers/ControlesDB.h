// The plain data-aware fields of the register screens: a text edit (TDBEdit), a memo
// (TDBMemo), a drop-down list that shows texts and stores codes (TRzDBComboBox) and a group
// of radio buttons that does the same (TRzDBRadioGroup). The edit and browse modes of funcoes
// know both by their class names.
//
// Like the suite's date edit, each control shows a field of the current record, puts the
// dataset into edit mode when the user starts changing it, and writes the field when it is
// left or the record posted.
#pragma once

#include "DataSource.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <vector>

class QAbstractButton;
class TEvDBDateEdit;
class QButtonGroup;
class QRadioButton;

class TDBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }
    DataSetField *Field() const { return link_.Field(); }

    // Characters accepted; 0 (the default) takes the size of a string field, and a larger
    // number still stops at it.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    // Typed letters become capitals (what is pasted or read from the field is left alone).
    bool Maiusculas() const { return maiusculas_; }
    void SetMaiusculas(bool valor) { maiusculas_ = valor; }

    // A CPF or CNPJ: the edit takes digits only, up to `digitos` of them (0: any text). Typed
    // punctuation is dropped and a pasted "12.345.678/0001-95" keeps its fourteen digits, so
    // that the number is never cut to the edit's length with its dots in it (nor kept longer
    // than a text column holds).
    int SoDigitos() const { return soDigitos_; }
    void SetSoDigitos(int digitos);

    // Raised when the edit is left with its text written (not when the write was refused).
    std::function<void(QObject *sender)> OnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void carregaCampo();
    void gravaCampo();
    void textoEditado();
    void deixaSoDigitos();
    void ajustaTamanho();

    TFieldDataLink link_;
    int maxLength_ = 0;
    bool maiusculas_ = false;
    int soDigitos_ = 0;
    bool carregando_ = false;
};

// The items are texts shown with the code each one stores; an item whose code is empty clears
// the field, and an empty field shows it. The selection follows the field: a value no item has
// shows no selection.
class TRzDBComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TRzDBComboBox(QWidget *parent = nullptr);
    ~TRzDBComboBox() override;

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }
    DataSetField *Field() const { return link_.Field(); }

    void AddItemValue(const QString &texto, const QString &valor);
    // The code of the selected item (empty without a selection).
    QString Value() const;
    QString ValueAt(int index) const;

    std::function<void(QObject *sender)> OnExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void carregaCampo();
    void gravaCampo();
    void escolhido(int index);

    TFieldDataLink link_;
    bool carregando_ = false;
};

// A memo bound to a text field. It takes at most MaxLength characters as they are stored
// (a line break counts as CR LF): typing beyond it does nothing and a paste is cut, so the
// column is never handed more than it holds.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TDBMemo(QWidget *parent = nullptr);
    ~TDBMemo() override;

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }
    DataSetField *Field() const { return link_.Field(); }

    // Characters accepted; 0 (the default) takes the size of a string field.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    // The limit in force: MaxLength, else the field's size, never more than a text field holds
    // (0: none).
    int Limite() const;

    // The text as the field receives it (line breaks as CR LF).
    QString Texto() const;

    std::function<void(QObject *sender)> OnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void carregaCampo();
    void gravaCampo();
    void textoEditado();

    TFieldDataLink link_;
    int maxLength_ = 0;
    bool carregando_ = false;
};

// A titled group of radio buttons, one per item, laid out in Columns columns; the chosen
// item's code goes into the field, and a value no item has shows no button checked. A
// read-only group only shows the field: its buttons stay disabled whatever the screen's mode.
class TRzDBRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TRzDBRadioGroup(QWidget *parent = nullptr);
    ~TRzDBRadioGroup() override;

    const QString &DataField() const { return link_.FieldName(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source) { link_.SetDataSource(source); }

    void SetColumns(int columns);
    void AddItemValue(const QString &texto, const QString &valor);
    int ItemIndex() const;  // -1 with no button checked
    QRadioButton *Botao(int index) const;

    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool readOnly);

private:
    void carregaCampo();
    void gravaCampo();
    void escolhido(QAbstractButton *botao);
    void dispoe();

    TFieldDataLink link_;
    QButtonGroup *grupo_;
    std::vector<QString> valores_;
    int colunas_ = 1;
    bool carregando_ = false;
};

// A data-aware control of class C, named and bound to a field of the data source.
template <typename C>
C *CampoDB(QWidget *pai, const QString &nome, TDataSource *fonte, const QString &campo)
{
    auto *c = new C(pai);
    c->setObjectName(nome);
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    return c;
}

// The registers' date edit: bound to a field, with its calendar button.
TEvDBDateEdit *CampoDataDB(QWidget *pai, const QString &nome, TDataSource *fonte, const QString &campo);
