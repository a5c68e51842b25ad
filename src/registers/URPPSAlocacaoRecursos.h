// Unit URPPSAlocacaoRecursos: the screen of the allocation of the pension fund's resources.
#pragma once

#include "CadastroRPPS.h"

class TDM_RPPSAlocacaoRecursos;

class TFrmRPPSAlocacaoRecursos : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    // Needs the connection module `dm`.
    explicit TFrmRPPSAlocacaoRecursos(QWidget *parent = nullptr);
    ~TFrmRPPSAlocacaoRecursos() override;

    TDM_RPPSAlocacaoRecursos *_DM_RPPSAlocacaoRecursos = nullptr;

    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TEvDBDateEdit *DataAprov = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    // The sixteen percentages in table order, each named as its column.
    std::vector<TDBEdit *> Percentuais;

    void CodEntExit();
    void LocEmpresaClick();
};

extern TFrmRPPSAlocacaoRecursos *FrmRPPSAlocacaoRecursos;
