// The plain data-aware fields of the register screens: a text edit (TDBEdit) and a drop-down
// list that shows texts and stores codes (TRzDBComboBox). The edit and browse modes of funcoes
// know both by their class names.
//
// Like the suite's date edit, each control shows a field of the current record, puts the
// dataset into edit mode when the user starts changing it, and writes the field when it is
// left or the record posted.
#pragma once

#include "DataSource.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>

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

    // Characters accepted; 0 (the default) takes the size of a string field.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    // Raised when the edit is left with its text written (not when the write was refused).
    std::function<void(QObject *sender)> OnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void carregaCampo();
    void gravaCampo();
    void textoEditado();
    void ajustaTamanho();

    TFieldDataLink link_;
    int maxLength_ = 0;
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
