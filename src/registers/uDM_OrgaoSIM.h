// Unit uDM_OrgaoSIM: the data module of the organs register: the court's data of each entity
// of TABEMPRESA (municipality code, kind of entity, address and contacts, power) and the
// list of the powers.
#pragma once

#include "CadastroBase.h"
#include "DataSource.h"
#include "SqlProvider.h"

#include <vector>

class TDM_OrgaoSIM : public TDM_Cadastro {
    Q_OBJECT

public:
    // Opens the powers and the entities. Needs the connection module `dm`.
    explicit TDM_OrgaoSIM(QObject *dono = nullptr);
    ~TDM_OrgaoSIM() override;

    // The entities, by name: the record page and the list share it. Entities come from the
    // accounting system: rows are changed, never added or removed here.
    SqlProvider dspEmpresa;
    ClientDataSet cdsEmpresa;
    TDataSource dsEmpresa;
    // The powers, for the power's combo.
    SqlProvider dspPODER;
    ClientDataSet cdsPODER;
    TDataSource dsPODER;

    void _Cancelar();
    // The committed save (the entities are not read again). A change the database refuses
    // rolls the save back, is shown, and stays pending for a correction.
    void _Confirmar();
};

// The court's kinds of entity (TIPO_TCE): the code stored, then the item shown.
struct ItemTipoTce {
    int valor;
    const char *texto;
};
const std::vector<ItemTipoTce> &ItensTipoTce();
