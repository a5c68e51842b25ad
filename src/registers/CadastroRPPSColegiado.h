// The pension fund's two collegiate bodies, the investment committee and the council, and their
// members: the two body registers are alike but for their names, a combo and a few texts, and so
// are the two member registers. Each pair is one frame here, on the family's frame
// (CadastroRPPS.h); a register is a description (ColegiadoRPPS, MembrosRPPS) of what sets it
// apart. The units URPPSComite, URPPSConselho, URPPSComiteMembro and URPPSConselhoMembro, with
// their data modules, hold the descriptions and the classes the launcher opens.
//
// The description gives the names: with `colegiado` "Comite" the form is FrmRPPSComite and the
// module DM_RPPSComite; a member register's form is FrmRPPSComiteMembro, its body's code edit
// CodComite and that edit's lookup button LocComite.
#pragma once

#include "CadastroRPPS.h"
#include "SqlQuery.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A lookup dialog: title, SELECT, the column copied into the field and, for the manager, the
// column the name label shows.
struct PesquisaRPPS {
    QString titulo;
    QString sql;
    QString coluna;
    QString colunaNome = {};
};

// A drop-down list of codes: the field, its label, the items (text shown, code stored), the
// grid column's title and the message when no item is chosen.
struct ComboRPPS {
    QString campo;
    QString rotulo;
    std::vector<std::pair<QString, QString>> itens;
    QString tituloGrade;
    QString mensagem;
};

// A committee or a council.
struct ColegiadoRPPS {
    QString colegiado;       // "Comite", "Conselho": the names of the form and the module
    QString titulo;          // the title bar
    QString faixa;           // the top band
    QString tabela;
    QString campoCodigo;     // the body's code, by which members refer to it
    QString rotuloCodigo;    // the code's label and grid title
    QString mensagemCodigo;  // the code left empty
    // The council's kind: below the CPF, in the grid after it, checked after the instrument.
    std::optional<ComboRPPS> tipo = std::nullopt;
    int colunaDatas = 0;     // the panel column of the dates and the instruments
    // A CPF that is no manager's is cleared by its exit check (else it stays as typed).
    bool limpaGestorRecusado = false;
    PesquisaRPPS gestor;
    // The instrument of creation; the one of extinction has the same SELECT and column.
    PesquisaRPPS instrumento;
    QString tituloExtincao;  // the extinction instrument's lookup
};

// The members of a committee or of a council.
struct MembrosRPPS {
    QString colegiado;           // "Comite", "Conselho": the names of the form and the module
    QString titulo;
    QString faixa;
    QString tabela;
    QString campoColegiado;      // the member's body
    QString rotuloColegiado;
    QString mensagemColegiado;   // the body's code left empty
    QString campoCodigo;         // the member's code
    QString procuraColegiado;    // the body's exit check: its code bound to :VALOR
    PesquisaRPPS pesquisaColegiado;
    // A body's code the exit check does not find is cleared (else it stays as typed).
    bool limpaColegiadoRecusado = false;
    // An invalid CPF is cleared, when a field is left and on confirm (else it stays as typed).
    bool limpaCpfRecusado = false;
    // The committee's members: the publication date of the extinction and the instrument of the
    // appointment, with its lookup, checked last.
    std::optional<PesquisaRPPS> instrumento = std::nullopt;
    // The member's, the body's and the instrument's codes take digits only.
    bool codigosSoDigitos = false;
    // The council's members: whom the member represents, checked after the CPF.
    std::optional<ComboRPPS> representacao = std::nullopt;
};

class TDM_RPPSColegiado : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    ~TDM_RPPSColegiado() override;

    struct TTela : TTelaRPPS {
        QObject *CodEnt = nullptr;
        QObject *Codigo = nullptr;
        QObject *CPFGestor = nullptr;
        QObject *ComboTipo = nullptr;
        QObject *DataCria = nullptr;
        QObject *DataRef = nullptr;
        QObject *InstrLeg = nullptr;
        QObject *InstrExt = nullptr;
        QObject *DataExt = nullptr;
        QObject *LabForFun = nullptr;
    } Tela;

    // The manager's CPF among the creditors of kind "02": its name in LabForFun and True; not
    // found, an empty label and False (the CPF cleared where the register says so). A blank
    // CPF is True with an empty label. The kind the form passes is not used.
    bool _AchaFornecedor(const QString &cpf, const QString &tipo);
    // An entity, an instrument of creation, an instrument of extinction that exists: True. A
    // blank text is True; one not found (or not a number) clears its field and is False.
    bool ValidaEntidade(const QString &codigo);
    bool ValidaInstrumento(const QString &numero);
    bool ValidaExtincao(const QString &numero);
    // LabForFun names the manager of the row at hand: the module calls it whenever another row
    // becomes current and after "Cancelar", the form once its Tela is filled (the table opened
    // before).
    void MostraGestor();

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider Dsp;
    ClientDataSet Cds;

protected:
    // Needs the connection module `dm`; opens the table.
    TDM_RPPSColegiado(QObject *dono, const ColegiadoRPPS &descricao);

protected:
    // The label showed the new row's manager, or the one of a CPF typed and then dropped.
    void Cancelado() override { MostraGestor(); }

private:
    // Clears the field of a code that was not found: False.
    bool recusa(const QString &campo);

    const ColegiadoRPPS &d_;
};

class TDM_RPPSMembros : public TDM_RPPSCadastro {
    Q_OBJECT

public:
    ~TDM_RPPSMembros() override;

    struct TTela : TTelaRPPS {
        QObject *Colegiado = nullptr;  // the body's code
        QObject *Codigo = nullptr;
        QObject *CPF = nullptr;
        QObject *Nome = nullptr;
        QObject *DataAdm = nullptr;
        QObject *DataRef = nullptr;
        QObject *InstrLeg = nullptr;
        QObject *ComboTipo = nullptr;
    } Tela;

    // A body that exists, or a blank text: True. One not found (or not a number) is False, and
    // cleared where the register says so.
    bool ValidaColegiado(const QString &codigo);
    // An instrument that exists, or a blank text: True; one not found is cleared, False.
    bool ValidaInstrumento(const QString &numero);
    // An invalid CPF: "CPF do Membro Inválido!", the CPF cleared where the register says so,
    // and focused. An empty one passes.
    void ValidaCPF(const QString &cpf);

    // Before the dataset, so that it outlives the dataset's handlers that use it.
    std::unique_ptr<SqlQuery> Qr;
    SqlProvider Dsp;
    ClientDataSet Cds;

protected:
    // Needs the connection module `dm`; opens the table.
    TDM_RPPSMembros(QObject *dono, const MembrosRPPS &descricao);

private:
    const MembrosRPPS &d_;
};

class TFrmRPPSColegiado : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    TDBEdit *CodEnt = nullptr;
    TRzRapidFireButton *LocEmpresa = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPFGestor = nullptr;
    TRzRapidFireButton *btnPesqForFun = nullptr;
    QLabel *LabForFun = nullptr;
    TRzDBComboBox *ComboTipo = nullptr;  // the council's
    TEvDBDateEdit *DataCria = nullptr;
    TEvDBDateEdit *DataExt = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TDBEdit *InstrLeg = nullptr;
    TRzRapidFireButton *btnPesqLeg = nullptr;
    TDBEdit *InstrExt = nullptr;
    TRzRapidFireButton *btnPesqExt = nullptr;

    void CodEntExit();
    void CPFGestorExit();
    void InstrLegExit();
    void InstrExtExit();
    void LocEmpresaClick();
    void BtnPesqForFunClick();
    void btnPesqLegClick();
    void btnPesqExtClick();

protected:
    // Builds the fields the description gives.
    TFrmRPPSColegiado(const ColegiadoRPPS &descricao, QWidget *parent);
    // Ties the form to its module (created by the register's form): Tela, grid, exit checks,
    // lookups, and the manager of the row at hand.
    void LigaModulo(TDM_RPPSColegiado *modulo);

private:
    const ColegiadoRPPS &d_;
    TDM_RPPSColegiado *dm_ = nullptr;
};

class TFrmRPPSMembros : public TFrmRPPSCadastro {
    Q_OBJECT

public:
    TDBEdit *CodColegiado = nullptr;
    TRzRapidFireButton *LocColegiado = nullptr;
    TDBEdit *Codigo = nullptr;
    TDBEdit *CPF = nullptr;
    TDBEdit *Nome = nullptr;
    TDBEdit *Endereco = nullptr;
    TDBEdit *Email = nullptr;
    TDBEdit *DBEdit3 = nullptr;
    TEvDBDateEdit *DataAdm = nullptr;
    TEvDBDateEdit *DataDem = nullptr;
    TEvDBDateEdit *DataRef = nullptr;
    TEvDBDateEdit *DataExt = nullptr;            // the committee's members
    TDBEdit *InstrLeg = nullptr;                 // the committee's members
    TRzRapidFireButton *btnPesqLeg = nullptr;    // the committee's members
    TRzDBComboBox *ComboTipo = nullptr;          // the council's members

    // Also for a blank field, which the check lets pass.
    void ColegiadoExit();
    // Leaving the CPF, the name, the address, the e-mail or the telephone with an invalid CPF:
    // a warning, the focus back on the CPF.
    void CPFExit();
    void InstrLegExit();
    void LocColegiadoClick();
    void BtnPesqLegClick();

protected:
    TFrmRPPSMembros(const MembrosRPPS &descricao, QWidget *parent);
    void LigaModulo(TDM_RPPSMembros *modulo);

private:
    const MembrosRPPS &d_;
    TDM_RPPSMembros *dm_ = nullptr;
};
