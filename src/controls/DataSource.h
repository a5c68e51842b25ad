// The bond between data-aware controls and a client dataset: the data source (one per dataset
// and screen, shared by its controls) and the field data link that each control holds.
//
// What a link does for its control: it says when the control must reload the field (the
// dataset opened, closed, scrolled, was posted or cancelled, or the field changed under it),
// when the control may change its text (the dataset is in edit or insert state and the field
// may be modified), puts the dataset into edit mode when the user starts typing, and asks the
// control to write the field back when the record is posted.
//
// Lifetimes: a data source that is destroyed unbinds its links (their controls show nothing);
// a dataset that is destroyed first leaves its data source without a dataset.
#pragma once

#include "ClientDataSet.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class TFieldDataLink;

class TDataSource : public QObject {
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr);
    explicit TDataSource(ClientDataSet *dataSet, QObject *parent = nullptr);
    ~TDataSource() override;

    ClientDataSet *DataSet() const { return ds_; }
    void SetDataSet(ClientDataSet *dataSet);

    // Typing in a bound control puts a browsing dataset into edit mode (default True).
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

    // The dataset's state; Inactive without a dataset.
    DataSetState State() const;

    // Every modified link writes its field; a control that refuses its value throws (EAbort
    // for a silent refusal). The dataset's post runs this before its BeforePost handler.
    void UpdateRecord();

private:
    friend class TFieldDataLink;
    void attach(TFieldDataLink *link);
    void detach(TFieldDataLink *link);
    void dataSetEvent(DataSetEvent event);
    void refreshLinks();

    ClientDataSet *ds_ = nullptr;
    int listenerId_ = 0;
    int updateRecordId_ = 0;
    bool autoEdit_ = true;
    std::vector<TFieldDataLink *> links_;
};

class TFieldDataLink {
public:
    TFieldDataLink() = default;
    ~TFieldDataLink();
    TFieldDataLink(const TFieldDataLink &) = delete;
    TFieldDataLink &operator=(const TFieldDataLink &) = delete;

    TDataSource *DataSource() const { return source_; }
    void SetDataSource(TDataSource *source);
    const QString &FieldName() const { return fieldName_; }
    void SetFieldName(const QString &name);

    // The bound field: null without a source, with a closed dataset or an unknown name.
    DataSetField *Field() const;
    ClientDataSet *DataSet() const { return source_ ? source_->DataSet() : nullptr; }

    // The control's own read-only flag: it never edits the field.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // The field may be written: bound, not read-only, and the dataset not read-only.
    bool CanModify() const;
    // The dataset is in edit or insert state and the field may be written.
    bool Editing() const;

    // The user starts changing the value: a browsing dataset enters edit mode when the source
    // edits automatically. True when the field may now be written. Errors of the dataset's
    // Edit (a BeforeEdit that refuses) go on to the caller.
    bool Edit();

    // The control's text changed; the field is written at the next UpdateRecord.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }

    // The field's value comes back: the control reloads it and any change is forgotten.
    void Reset();

    // A modified link has its control write the field (OnUpdateData); the control may throw to
    // refuse (the change stays pending then).
    void UpdateRecord();

    // Reload the control from the field (also when it became unbound).
    std::function<void()> OnDataChange;
    // Editing() changed.
    std::function<void()> OnEditingChange;
    // Write the control's value into the field.
    std::function<void()> OnUpdateData;

private:
    friend class TDataSource;
    void dataSetEvent(DataSetEvent event);
    void sourceGone();
    void dataChanged();
    void checkEditing();

    TDataSource *source_ = nullptr;
    QString fieldName_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool updating_ = false;
    bool editing_ = false;
    QVariant loaded_;  // the field's value at the last reload
};

// The alignment of a field's text in an edit: numbers to the right, anything else to the left.
Qt::Alignment AlinhamentoCampo(const DataSetField *field);
