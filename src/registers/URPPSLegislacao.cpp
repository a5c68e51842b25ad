/*
 * Builds the pension fund's legislation register screen. The constructor first creates the bound
 * text, combo, date and memo controls through the base screen's helpers. Next it creates the data
 * module and binds it to the grid, with one titled column per field. Finally it gives the module's
 * Tela the controls and buttons it uses. The destructor clears the global pointer only when it
 * still points to this screen, so a pointer already set to another instance survives.
 */
#include "URPPSLegislacao.h"

#include "ControlesDB.h"
#include "EDBDate.h"
#include "uDM_RPPSLegislacao.h"

TFrmRPPSLegislacao *FrmRPPSLegislacao = nullptr;

TFrmRPPSLegislacao::TFrmRPPSLegislacao(QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPSLegislacao"), QStringLiteral("Legislação do RPPS"),
                       QStringLiteral("Digitação da Legislação do RPPS"), parent)
{
    // Only this text field gets a numeric argument after its field name.
    NumInstr = Texto(QStringLiteral("NumInstr"), QStringLiteral("Numero"), QStringLiteral("NUM_INSTR_LEGAL"), 10);
    // Each pair is the text shown and the value stored in FUNCAO. For example, picking "2 -
    // Reestruturação/Alteração" writes "2".
    ComboFuncao = Combo(QStringLiteral("ComboFuncao"), QStringLiteral("Função"), QStringLiteral("FUNCAO"),
                        {{QStringLiteral("1 - Criação do RPPS"), QStringLiteral("1")},
                         {QStringLiteral("2 - Reestruturação/Alteração"), QStringLiteral("2")},
                         {QStringLiteral("3 - Extinção"), QStringLiteral("3")}});
    ComboTipo = Combo(QStringLiteral("ComboTipo"), QStringLiteral("Tipo"), QStringLiteral("TIPO"),
                      {{QStringLiteral("L - Lei"), QStringLiteral("L")},
                       {QStringLiteral("D - Decreto"), QStringLiteral("D")},
                       {QStringLiteral("P - Portaria"), QStringLiteral("P")},
                       {QStringLiteral("R - Resolução"), QStringLiteral("R")},
                       {QStringLiteral("I - Instrução Normativa"), QStringLiteral("I")}});
    DataPublic = Data(QStringLiteral("DataPublic"), QStringLiteral("Data da Publicação"), QStringLiteral("DATA_PUBL"));
    Ementa = Memo(QStringLiteral("Ementa"), QStringLiteral("Ementa"), QStringLiteral("EMENTA"));
    NumRevog = Texto(QStringLiteral("NumRevog"), QStringLiteral("Nº da Revogação"), QStringLiteral("NUM_LEGIS_REVOG"));
    DataRevog = Data(QStringLiteral("DataRevog"), QStringLiteral("Data da Revogação"),
                     QStringLiteral("DATA_LEGIS_REVOG"));

    // Created after every control, because Liga and the Tela assignments below need the controls
    // and the module together.
    _DM_RPPSLegislacao = new TDM_RPPSLegislacao(this);
    // Only the EMENTA column carries a third value, 261. The other columns give just a field and a
    // title.
    Liga(_DM_RPPSLegislacao,
         {{QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instrum. Legal")},
          {QStringLiteral("DATA_PUBL"), QStringLiteral("Data Public.")},
          {QStringLiteral("FUNCAO"), QStringLiteral("Função")},
          {QStringLiteral("EMENTA"), QStringLiteral("Ementa"), 261},
          {QStringLiteral("TIPO"), QStringLiteral("Tipo Instr.")},
          {QStringLiteral("NUM_LEGIS_REVOG"), QStringLiteral("Nº Legisl. Revog.")},
          {QStringLiteral("DATA_LEGIS_REVOG"), QStringLiteral("Data Legisl. Revog.")}},
         NumInstr);
    // NumRevog and DataRevog are bound to fields but are not handed to the module's Tela.
    auto &t = _DM_RPPSLegislacao->Tela;
    t.NumInstr = NumInstr;
    t.Btnfechar = BtnFechar;
    t.Btnincluir = BtnIncluir;
    t.ComboFuncao = ComboFuncao;
    t.ComboTipo = ComboTipo;
    t.DataPublic = DataPublic;
    t.Ementa = Ementa;
}

TFrmRPPSLegislacao::~TFrmRPPSLegislacao()
{
    // Another screen may have taken the global pointer, so it is reset only when it refers to this
    // object.
    if (FrmRPPSLegislacao == this)
        FrmRPPSLegislacao = nullptr;
}
