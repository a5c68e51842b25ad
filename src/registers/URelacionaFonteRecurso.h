// Unit URelacionaFonteRecurso: the resource-group relation, where the court code FONGRUPOTCE
// of each resource group is typed in the grid.
#pragma once

#include "GradeRelacao.h"
#include "uDM_RelacionaFonteRecurso.h"

class QToolButton;

class TFrmRelacionaFonteRecurso : public TFrmRelacao {
    Q_OBJECT

public:
    explicit TFrmRelacionaFonteRecurso(QWidget *parent = nullptr);
    ~TFrmRelacionaFonteRecurso() override;

    TDM_RelacionaFonteRecurso *Modulo() const { return _DM_RelacionaFonteRecurso; }

    QToolButton *spHelp = nullptr;  // hidden

    // "&OK": the counted save.
    void BtnOkClick();
    // The check box: only the groups without a court code, or all.
    void ChkVaziosClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM_RelacionaFonteRecurso *_DM_RelacionaFonteRecurso = nullptr;
};
