#include "DataSetModel.h"

#include <QFont>

#include "DataSetValue.h"
#include "RegrasNumero.h"

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent)
{
    mudou();
}

void DataSetModel::mudou()
{
    // One count for every model: a model made where another was freed never takes its versions.
    static quint64 versoes = 0;
    versao_ = ++versoes;
}

DataSetModel::~DataSetModel()
{
    if (ds_)
        ds_->RemoveListener(ouvinte_);
}

void DataSetModel::SetDataSet(ClientDataSet *dataSet)
{
    if (dataSet == ds_)
        return;
    if (ds_)
        ds_->RemoveListener(ouvinte_);
    ds_ = dataSet;
    ouvinte_ = ds_ ? ds_->AddListener([this](DataSetEvent e) { aoEvento(e); }) : 0;
    sincroniza(true);
    emit RegistroAtualMudou();
}

void DataSetModel::SetColunas(std::vector<ColunaGrid> colunas)
{
    declaradas_ = std::move(colunas);
    sincroniza(true);
}

std::vector<ColunaGrid> DataSetModel::colunasEfetivas() const
{
    std::vector<ColunaGrid> out = declaradas_;
    if (out.empty() && ds_ && ds_->Active()) {
        for (const QString &nome : ds_->FieldNames())
            out.push_back({nome, QString(), 0, Qt::AlignLeft});
    }
    for (ColunaGrid &c : out) {
        if (c.titulo.isEmpty())
            c.titulo = c.campo;
    }
    return out;
}

void DataSetModel::resolveCampos()
{
    indices_.assign(colunas_.size(), -1);
    if (!ds_ || !ds_->Active())
        return;
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (DataSetField *f = ds_->FindField(colunas_[i].campo))
            indices_[i] = f->Index();
    }
}

// The dataset reports after the fact, so the rows are brought to the new count at the tail and
// every cell is reported changed; only a change of columns resets the model, which keeps the
// widths the user gave the columns across posts, sorts and refreshes.
void DataSetModel::sincroniza(bool refazColunas)
{
    mudou();
    std::vector<ColunaGrid> novas = colunasEfetivas();
    auto mesmoCampo = [](const ColunaGrid &a, const ColunaGrid &b) {
        return a.campo.compare(b.campo, Qt::CaseInsensitive) == 0 && a.titulo == b.titulo;
    };
    const bool mudaram = refazColunas || novas.size() != colunas_.size()
        || !std::equal(novas.begin(), novas.end(), colunas_.begin(), mesmoCampo);
    const int total = (ds_ && ds_->Active()) ? ds_->RecordCount() + (LinhaInsercao() >= 0 ? 1 : 0) : 0;
    if (mudaram) {
        beginResetModel();
        colunas_ = std::move(novas);
        resolveCampos();
        linhas_ = total;
        endResetModel();
        emit ColunasRefeitas();
    } else {
        resolveCampos();
        if (total > linhas_) {
            beginInsertRows(QModelIndex(), linhas_, total - 1);
            linhas_ = total;
            endInsertRows();
        } else if (total < linhas_) {
            beginRemoveRows(QModelIndex(), total, linhas_ - 1);
            linhas_ = total;
            endRemoveRows();
        }
        if (linhas_ > 0 && !colunas_.empty())
            emit dataChanged(index(0, 0), index(linhas_ - 1, int(colunas_.size()) - 1));
    }
    emit DadosMudaram();
}

void DataSetModel::aoEvento(DataSetEvent evento)
{
    if (evento != DataSetEvent::Scrolled)
        mudou();
    switch (evento) {
    case DataSetEvent::Destroyed:
        // The dataset has already let go of its listeners: only forget it.
        ds_ = nullptr;
        ouvinte_ = 0;
        sincroniza(false);
        break;
    case DataSetEvent::Opened:
    case DataSetEvent::Closed:
    case DataSetEvent::DataChanged:
        sincroniza(false);
        break;
    case DataSetEvent::RecordChanged:
    case DataSetEvent::StateChanged:
        if (mostraInsercao_ && evento == DataSetEvent::StateChanged) {
            sincroniza(false);  // the insertion row comes or goes
            break;
        }
        if (const int linha = LinhaInsercao() >= 0 ? LinhaInsercao() : ds_->RecNo() - 1;
            linha >= 0 && linha < linhas_ && !colunas_.empty())
            emit dataChanged(index(linha, 0), index(linha, int(colunas_.size()) - 1));
        break;
    case DataSetEvent::Scrolled:
        break;
    }
    emit RegistroAtualMudou();
}

QString DataSetModel::CampoDaColuna(int coluna) const
{
    return (coluna >= 0 && coluna < int(colunas_.size())) ? colunas_[size_t(coluna)].campo : QString();
}

DataSetModel::Ordem DataSetModel::OrdemDaColuna(int coluna) const
{
    const QString campo = CampoDaColuna(coluna);
    if (!ds_ || !ds_->Active() || campo.isEmpty())
        return Ordem::Nenhuma;
    if (ds_->IndexFieldNames().compare(campo, Qt::CaseInsensitive) == 0)
        return Ordem::Crescente;
    const DataSetIndexDef *indice = ds_->IndexName().isEmpty() ? nullptr : ds_->FindIndexDef(ds_->IndexName());
    if (!indice || indice->fields.compare(campo, Qt::CaseInsensitive) != 0)
        return Ordem::Nenhuma;
    return (indice->options & IndexDescending) ? Ordem::Decrescente : Ordem::Crescente;
}

int DataSetModel::ColunaDoCampo(const QString &campo) const
{
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : linhas_;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(colunas_.size());
}

int DataSetModel::linhaEmEdicao() const
{
    if (const int insercao = LinhaInsercao(); insercao >= 0)
        return insercao;
    return (ds_ && ds_->State() == DataSetState::Edit) ? ds_->RecNo() - 1 : -1;
}

int DataSetModel::LinhaInsercao() const
{
    return (mostraInsercao_ && ds_ && ds_->State() == DataSetState::Insert) ? ds_->RecordCount() : -1;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!ds_ || !index.isValid() || index.column() >= int(indices_.size()))
        return QVariant();
    const int campo = indices_[size_t(index.column())];
    if (campo < 0 || campo >= ds_->FieldCount())
        return QVariant();
    const DataSetFieldType tipo = ds_->Fields(campo).DataType();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant &valor = index.row() == linhaEmEdicao() ? ds_->Fields(campo).Value()
                                                               : ds_->ValueAt(index.row(), campo);
        const ColunaGrid &coluna = colunas_[size_t(index.column())];
        if (coluna.decimais >= 0 && dataset::isNumericType(tipo) && !dataset::isNull(valor))
            return RegrasNumero::FormataNumero(valor.toDouble(), coluna.decimais);
        if (coluna.texto && role == Qt::DisplayRole)
            return coluna.texto(dataset::toText(valor, tipo));
        return dataset::toText(valor, tipo);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (dataset::isNumericType(tipo) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(colunas_.size()))
        return role == Qt::DisplayRole && orientation == Qt::Vertical ? QVariant(QString()) : QVariant();
    const ColunaGrid &c = colunas_[size_t(section)];
    switch (role) {
    case Qt::DisplayRole: return c.titulo;
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.alinhamentoTitulo | Qt::AlignVCenter);
    case Qt::FontRole: {
        if (!c.tituloDestacado)
            return QVariant();
        QFont fonte;
        fonte.setBold(true);
        fonte.setUnderline(true);
        return fonte;
    }
    default: return QVariant();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && ds_ && ds_->Active() && !ds_->ReadOnly()
        && editaveis_.contains(CampoDaColuna(index.column()), Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= linhas_)
        return false;
    const int campo = indices_[size_t(index.column())];
    if (campo < 0)
        return false;
    // The record being inserted is the current one already.
    if (index.row() != LinhaInsercao() && ds_->RecNo() != index.row() + 1)
        ds_->SetRecNo(index.row() + 1);
    if (ds_->State() == DataSetState::Browse)
        ds_->Edit();
    ds_->Fields(campo).SetAsString(value.toString());
    return true;
}
