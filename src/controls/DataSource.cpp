/*
 * The data source listens to its dataset's events and update-record requests and passes them on to
 * the field data links attached to it. Each link reloads its control, tracks whether the control
 * may edit, and has the control write the field back when asked. Links join and leave the source's
 * list through SetDataSource. Each loop over links walks a copy of that list, because a control's
 * callback may attach or detach links while it runs. When either side is destroyed, the links are
 * unbound.
 */
#include "DataSource.h"

#include <algorithm>

namespace {

// Edit and Insert are the two states in which a bound control may change its field.
bool emEdicao(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDataSource

TDataSource::TDataSource(QObject *parent)
    : QObject(parent)
{
}

TDataSource::TDataSource(ClientDataSet *dataSet, QObject *parent)
    : QObject(parent)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // Copied and cleared before notifying: sourceGone sets each link's source to null, so a link
    // destroyed afterwards never detaches from this dying source.
    const std::vector<TFieldDataLink *> links = links_;
    links_.clear();
    for (TFieldDataLink *link : links)
        link->sourceGone();
}

void TDataSource::SetDataSet(ClientDataSet *dataSet)
{
    // Rebinding the same dataset would only reload the links: nothing is done.
    if (dataSet == ds_)
        return;
    // The old dataset is unhooked by the ids it returned, so its events and post requests no
    // longer reach this source.
    if (ds_) {
        ds_->RemoveUpdateRecordHandler(updateRecordId_);
        ds_->RemoveListener(listenerId_);
        listenerId_ = updateRecordId_ = 0;
    }
    ds_ = dataSet;
    if (ds_) {
        listenerId_ = ds_->AddListener([this](DataSetEvent event) { dataSetEvent(event); });
        // Through this handler the dataset's post makes every modified link write its field.
        updateRecordId_ = ds_->AddUpdateRecordHandler([this](ClientDataSet &) { UpdateRecord(); });
    }
    // Links reload and recheck their edit state even when the source is now without a dataset;
    // their controls then show nothing.
    refreshLinks();
}

void TDataSource::refreshLinks()
{
    // A copy, since OnDataChange or OnEditingChange may bind or unbind links while the loop runs.
    const std::vector<TFieldDataLink *> links = links_;
    for (TFieldDataLink *link : links) {
        link->dataChanged();
        link->checkEditing();
    }
}

DataSetState TDataSource::State() const
{
    return ds_ ? ds_->State() : DataSetState::Inactive;
}

void TDataSource::UpdateRecord()
{
    const std::vector<TFieldDataLink *> links = links_;
    for (TFieldDataLink *link : links)
        link->UpdateRecord();
}

void TDataSource::attach(TFieldDataLink *link)
{
    links_.push_back(link);
}

void TDataSource::detach(TFieldDataLink *link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::dataSetEvent(DataSetEvent event)
{
    if (event == DataSetEvent::Destroyed) {
        // The dataset already dropped its listeners and handlers: only forget it.
        ds_ = nullptr;
        listenerId_ = updateRecordId_ = 0;
        refreshLinks();
        return;
    }
    const std::vector<TFieldDataLink *> links = links_;
    for (TFieldDataLink *link : links) {
        // A link that an earlier link's callback detached during this same event gets no event.
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->dataSetEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// TFieldDataLink

TFieldDataLink::~TFieldDataLink()
{
    if (source_)
        source_->detach(this);
}

void TFieldDataLink::SetDataSource(TDataSource *source)
{
    if (source == source_)
        return;
    if (source_)
        source_->detach(this);
    source_ = source;
    if (source_)
        source_->attach(this);
    dataChanged();
    checkEditing();
}

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    dataChanged();
    checkEditing();
}

DataSetField *TFieldDataLink::Field() const
{
    ClientDataSet *ds = DataSet();
    if (!ds || !ds->Active() || fieldName_.isEmpty())
        return nullptr;
    return ds->FindField(fieldName_);
}

void TFieldDataLink::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    checkEditing();
}

bool TFieldDataLink::CanModify() const
{
    // A null Field() means no dataset, so the short circuit keeps DataSet() from being
    // dereferenced when unbound.
    return !readOnly_ && Field() && !DataSet()->ReadOnly();
}

bool TFieldDataLink::Editing() const
{
    return CanModify() && emEdicao(DataSet()->State());
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    // Only a browsing dataset is put into edit mode; one already in Edit or Insert is left as it
    // is.
    if (DataSet()->State() == DataSetState::Browse && source_->AutoEdit())
        DataSet()->Edit();
    checkEditing();
    return Editing();
}

void TFieldDataLink::Reset()
{
    dataChanged();
}

void TFieldDataLink::UpdateRecord()
{
    if (!modified_)
        return;
    // The flag stops the RecordChanged that the write itself raises from reloading the control. On
    // a throw it is cleared but modified_ stays true, so the change is written at the next post.
    updating_ = true;
    try {
        if (Field() && OnUpdateData)
            OnUpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
}

void TFieldDataLink::dataSetEvent(DataSetEvent event)
{
    switch (event) {
    case DataSetEvent::StateChanged:
        checkEditing();
        // Posted or cancelled: what the record holds now is what the control shows.
        if (!emEdicao(DataSet()->State()))
            dataChanged();
        break;
    case DataSetEvent::RecordChanged: {
        // The dataset does not say which field changed: a change in another field must not
        // throw away what the user is typing in this one.
        if (updating_)
            break;
        const DataSetField *field = Field();
        // Example: the field was loaded as 5 and the user is typing. Another field changes, the
        // value is still 5, and the typing is kept. If the value became 6, the control reloads.
        if (!modified_ || !field || field->Value() != loaded_)
            dataChanged();
        break;
    }
    // Open, close, scroll and every other event reload the control and recheck editing.
    default:
        dataChanged();
        checkEditing();
        break;
    }
}

void TFieldDataLink::sourceGone()
{
    source_ = nullptr;
    dataChanged();
    checkEditing();
}

void TFieldDataLink::dataChanged()
{
    const DataSetField *field = Field();
    // loaded_ is taken before OnDataChange runs. modified_ is cleared afterwards, so a Modified()
    // the control calls while setting its own text during the reload is forgotten.
    loaded_ = field ? field->Value() : QVariant();
    if (OnDataChange)
        OnDataChange();
    modified_ = false;
}

void TFieldDataLink::checkEditing()
{
    // OnEditingChange fires only on a transition, not on every check.
    const bool editing = Editing();
    if (editing == editing_)
        return;
    editing_ = editing;
    if (OnEditingChange)
        OnEditingChange();
}

Qt::Alignment AlinhamentoCampo(const DataSetField *field)
{
    // With no field, the text aligns to the left.
    if (!field)
        return Qt::AlignLeft;
    switch (field->DataType()) {
    case DataSetFieldType::Integer:
    case DataSetFieldType::SmallInt:
    case DataSetFieldType::LargeInt:
    case DataSetFieldType::Float:
    case DataSetFieldType::Currency:
    case DataSetFieldType::BCD:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}
