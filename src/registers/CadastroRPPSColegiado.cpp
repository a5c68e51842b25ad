/*
 * Two registers built on the shared RPPS base: a committee or council, and its members, each
 * shaped by a description (ColegiadoRPPS, MembrosRPPS) whose optional parts add a combo, an
 * instrument block or a representation together with its check and grid column. Each module builds
 * its checks in confirm order, calls Configura and opens the table. Each form creates its fields
 * in tab order, and LigaModulo then fills the module's Tela, ties the grid and wires the exit
 * checks and lookups. The checks keep pointers to Tela's members, so the controls LigaModulo
 * writes there later are the ones the checks read and focus.
 */
#include "CadastroRPPSColegiado.h"

#include "BaseDados.h"
#include "ControlesDB.h"
#include "EDBDate.h"
#include "Messenger.h"
#include "funcoes.h"

#include <QLabel>

namespace {

// The kind and action strings for the check rows; kData reads a date edit's text rather than a
// plain edit's.
const QString kEdit = QStringLiteral("EDIT");
const QString kCombo = QStringLiteral("COMBO");
const QString kTexto = QStringLiteral("PEGA_TEXTO");
const QString kData = QStringLiteral("DATE_PEGA_TEXTO");

}  // namespace

// ---------------------------------------------------------------------------------------
// The committee or council

TDM_RPPSColegiado::TDM_RPPSColegiado(QObject *dono, const ColegiadoRPPS &descricao)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), Dsp(dm->Conexao), d_(descricao)
{
    setObjectName(QStringLiteral("DM_RPPS") + d_.colegiado);
    // Confirm runs these checks in this order and stops at the first failure, so the entity is
    // reported before the code, and the code before the CPF.
    std::vector<ChecagemRPPS> checagens{
        Preenchido(kEdit, kTexto, &Tela.CodEnt, QStringLiteral("Campo Entidade Obrigatório!")),
        Preenchido(kEdit, kTexto, &Tela.Codigo, d_.mensagemCodigo),
        Preenchido(kEdit, kTexto, &Tela.CPFGestor, QStringLiteral("Campo CPF Gestor Obrigatório!")),
        Preenchido(kEdit, kData, &Tela.DataCria, QStringLiteral("Campo Data da Criação Obrigatório!")),
        Preenchido(kEdit, kData, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!")),
        Preenchido(kEdit, kTexto, &Tela.InstrLeg, QStringLiteral("Campo Instrução Legal Obrigatório!")),
    };
    // Beyond EDIT and BOTAO, this register answers LABEL commands, and COMBO ones only when the
    // description has a type combo.
    QStringList tipos{QStringLiteral("LABEL")};
    if (d_.tipo) {
        // The type check comes after the legal instrument and before the extinction date.
        checagens.push_back(Preenchido(kCombo, kTexto, &Tela.ComboTipo, d_.tipo->mensagem));
        tipos << kCombo;
    }
    // The last check: the extinction date is required only once InstrExt holds text, so a record
    // without an extinction instrument may leave it empty.
    checagens.push_back(DataSeInformado(
        &Tela.DataExt, &Tela.InstrExt,
        QStringLiteral("Campo Data Extinção Obrigatório quando o Cód. do Instrum. Extinção for Informado!")));
    // CodEnt is the field that include focuses.
    Configura(Cds, Dsp, d_.tabela, tipos, &Tela.CodEnt, std::move(checagens));
    // Each scroll refreshes the manager's name label from the new row's CPF_GESTOR.
    Cds.AfterScroll = [this](ClientDataSet &) { MostraGestor(); };
    // The form has not filled Tela yet, so the scrolls made while the table opens find LabForFun
    // null and MostraGestor skips them; LigaModulo makes the call again.
    AbreTabela();
}

TDM_RPPSColegiado::~TDM_RPPSColegiado() = default;

// The second argument is ignored. A blank CPF counts as found and empties the label; an unknown
// one returns false so the form opens the manager lookup, and clears CPF_GESTOR only when the
// description asks for it.
bool TDM_RPPSColegiado::_AchaFornecedor(const QString &cpf, const QString &)
{
    if (AchaGestor(*Qr, cpf, Tela.LabForFun))
        return true;
    if (d_.limpaGestorRecusado)
        LimpaCampo(QStringLiteral("CPF_GESTOR"));
    return false;
}

// Clears the refused field and always yields false, so it can end an || chain whose earlier terms
// cover the accepted cases.
bool TDM_RPPSColegiado::recusa(const QString &campo)
{
    LimpaCampo(campo);
    return false;
}

bool TDM_RPPSColegiado::ValidaEntidade(const QString &codigo)
{
    // Empty text is accepted without a query; a code not found clears ENTIDADE and returns false,
    // e.g. "" gives true at once.
    return EstaVazio(codigo) || ExisteEntidade(*Qr, codigo) || recusa(QStringLiteral("ENTIDADE"));
}

bool TDM_RPPSColegiado::ValidaInstrumento(const QString &numero)
{
    // Same look-up as ValidaExtincao; the two differ only in the field cleared on refusal.
    return EstaVazio(numero) || ExisteInstrumento(*Qr, numero) || recusa(QStringLiteral("NUM_INSTR_LEGAL"));
}

bool TDM_RPPSColegiado::ValidaExtincao(const QString &numero)
{
    return EstaVazio(numero) || ExisteInstrumento(*Qr, numero) || recusa(QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"));
}

void TDM_RPPSColegiado::MostraGestor()
{
    // Tela.LabForFun stays null until LigaModulo runs, and a closed dataset has no row to read.
    if (Tela.LabForFun && Cds.Active())
        AchaGestor(*Qr, Cds.FieldByName(QStringLiteral("CPF_GESTOR")).AsString(), Tela.LabForFun);
}

TFrmRPPSColegiado::TFrmRPPSColegiado(const ColegiadoRPPS &descricao, QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPS") + descricao.colegiado, descricao.titulo, descricao.faixa, parent),
      d_(descricao)
{
    CodEnt = Texto(QStringLiteral("CodEnt"), QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"));
    LocEmpresa = BotaoPesquisa(QStringLiteral("LocEmpresa"), CodEnt);
    // The code edit takes at most 10 characters.
    Codigo = Texto(QStringLiteral("Codigo"), d_.rotuloCodigo, d_.campoCodigo, 10);
    CPFGestor = Texto(QStringLiteral("CPFGestor"), QStringLiteral("CPF do Gestor"), QStringLiteral("CPF_GESTOR"));
    btnPesqForFun = BotaoPesquisa(QStringLiteral("btnPesqForFun"), CPFGestor);
    LabForFun = RotuloNome(QStringLiteral("LabForFun"), CPFGestor);
    // Without a type in the description, ComboTipo stays null; LigaModulo then copies the null,
    // and no check reads it because the type check was never added.
    if (d_.tipo)
        ComboTipo = Combo(QStringLiteral("ComboTipo"), d_.tipo->rotulo, d_.tipo->campo, d_.tipo->itens);
    // All three dates and both instruments go into the column the description picks.
    const int coluna = d_.colunaDatas;
    DataCria = Data(QStringLiteral("DataCria"), QStringLiteral("Data Criação"), QStringLiteral("DATA_CRIACAO"), coluna);
    DataExt = Data(QStringLiteral("DataExt"), QStringLiteral("Data da Extinção"), QStringLiteral("DATA_EXTINCAO"), coluna);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), coluna);
    InstrLeg = Texto(QStringLiteral("InstrLeg"), QStringLiteral("Cód. Instrum. Legal"), QStringLiteral("NUM_INSTR_LEGAL"),
                     0, true, coluna);
    btnPesqLeg = BotaoPesquisa(QStringLiteral("btnPesqLeg"), InstrLeg);
    InstrExt = Texto(QStringLiteral("InstrExt"), QStringLiteral("Cód. Instrum. Extinção"),
                     QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), 0, true, coluna);
    btnPesqExt = BotaoPesquisa(QStringLiteral("btnPesqExt"), InstrExt);
}

// Call once, after both the form and the module exist. Checks and AcaoTela reach the controls only
// through the Tela members set here.
void TFrmRPPSColegiado::LigaModulo(TDM_RPPSColegiado *modulo)
{
    dm_ = modulo;
    auto &t = modulo->Tela;
    t.CodEnt = CodEnt;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.CPFGestor = CPFGestor;
    t.ComboTipo = ComboTipo;
    t.DataCria = DataCria;
    t.DataRef = DataRef;
    t.InstrLeg = InstrLeg;
    t.InstrExt = InstrExt;
    t.DataExt = DataExt;
    t.Btnincluir = BtnIncluir;
    t.LabForFun = LabForFun;
    // Grid order: code, entity, creation date, manager CPF, the optional type, then instruments,
    // extinction date and reference date.
    std::vector<ColunaGrid> colunas{{d_.campoCodigo, d_.rotuloCodigo},
                                    {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                                    {QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação")},
                                    {QStringLiteral("CPF_GESTOR"), QStringLiteral("CPF Gestor")}};
    if (d_.tipo)
        colunas.push_back({d_.tipo->campo, d_.tipo->tituloGrade});
    colunas.insert(colunas.end(), {{QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instr. Legal")},
                                   {QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), QStringLiteral("Nº Instr. Extinção")},
                                   {QStringLiteral("DATA_EXTINCAO"), QStringLiteral("Data Extinção")},
                                   {QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")}});
    Liga(modulo, std::move(colunas), CodEnt);
    // The table opened with the module, before the label was known: the row shown first names
    // its manager too, not only the rows moved to later.
    modulo->MostraGestor();

    AoSair(CodEnt, [this] { CodEntExit(); });
    AoSair(CPFGestor, [this] { CPFGestorExit(); });
    AoSair(InstrLeg, [this] { InstrLegExit(); });
    AoSair(InstrExt, [this] { InstrExtExit(); });
    connect(LocEmpresa, &QToolButton::clicked, this, &TFrmRPPSColegiado::LocEmpresaClick);
    connect(btnPesqForFun, &QToolButton::clicked, this, &TFrmRPPSColegiado::BtnPesqForFunClick);
    connect(btnPesqLeg, &QToolButton::clicked, this, &TFrmRPPSColegiado::btnPesqLegClick);
    connect(btnPesqExt, &QToolButton::clicked, this, &TFrmRPPSColegiado::btnPesqExtClick);
}

void TFrmRPPSColegiado::CodEntExit()
{
    // The entity check gets the trimmed text; empty text skips it, and a refused code opens the
    // entity lookup.
    if (!EstaVazio(CodEnt->text()) && !dm_->ValidaEntidade(CodEnt->text().trimmed()))
        LocEmpresaClick();
}

void TFrmRPPSColegiado::CPFGestorExit()
{
    // No empty-text guard is needed here: _AchaFornecedor treats a blank CPF as found and clears
    // the label itself.
    if (!dm_->_AchaFornecedor(CPFGestor->text(), QStringLiteral("FUN")))
        BtnPesqForFunClick();
}

void TFrmRPPSColegiado::InstrLegExit()
{
    if (!EstaVazio(InstrLeg->text()) && !dm_->ValidaInstrumento(InstrLeg->text()))
        btnPesqLegClick();
}

void TFrmRPPSColegiado::InstrExtExit()
{
    // The extinction instrument uses the same look-up as the legal instrument, but a refusal
    // clears NUM_INSTR_LEGAL_EXTINCAO.
    if (!EstaVazio(InstrExt->text()) && !dm_->ValidaExtincao(InstrExt->text()))
        btnPesqExtClick();
}

void TFrmRPPSColegiado::LocEmpresaClick()
{
    PesquisaEntidade(CodEnt);
}

void TFrmRPPSColegiado::BtnPesqForFunClick()
{
    const PesquisaRPPS &p = d_.gestor;
    // The chosen row writes its CPF into CPF_GESTOR and its name into LabForFun.
    PesquisaComNome(p.titulo, p.sql, p.coluna, p.colunaNome, QStringLiteral("CPF_GESTOR"), CPFGestor, LabForFun);
}

void TFrmRPPSColegiado::btnPesqLegClick()
{
    const PesquisaRPPS &p = d_.instrumento;
    AbrePesquisa(p.titulo, p.sql, p.coluna, QStringLiteral("NUM_INSTR_LEGAL"), InstrLeg);
}

void TFrmRPPSColegiado::btnPesqExtClick()
{
    const PesquisaRPPS &p = d_.instrumento;
    // Reuses the instrument lookup's SELECT and column, with the extinction title and field.
    AbrePesquisa(d_.tituloExtincao, p.sql, p.coluna, QStringLiteral("NUM_INSTR_LEGAL_EXTINCAO"), InstrExt);
}

// ---------------------------------------------------------------------------------------
// Their members

TDM_RPPSMembros::TDM_RPPSMembros(QObject *dono, const MembrosRPPS &descricao)
    : TDM_RPPSCadastro(dono, Tela), Qr(std::make_unique<SqlQuery>(dm->Conexao)), Dsp(dm->Conexao), d_(descricao)
{
    setObjectName(QStringLiteral("DM_RPPS") + d_.colegiado + QStringLiteral("Membro"));
    // The CPF is checked twice: first that it is filled, then that it is valid, so an empty CPF
    // gets the mandatory message. A refused CPF clears the CPF field only when limpaCpfRecusado is
    // set.
    std::vector<ChecagemRPPS> checagens{
        Preenchido(kEdit, kTexto, &Tela.Colegiado, d_.mensagemColegiado),
        Preenchido(kEdit, kTexto, &Tela.Codigo, QStringLiteral("Campo Código do Membro Obrigatório!")),
        Preenchido(kEdit, kTexto, &Tela.CPF, QStringLiteral("Campo CPF do Membro Obrigatório!")),
        CPFValido(&Tela.CPF, QStringLiteral("CPF do Membro Inválido!"),
                  d_.limpaCpfRecusado ? QStringLiteral("CPF") : QString()),
    };
    // Beyond EDIT and BOTAO, this register answers COMBO commands only when it has a
    // representation combo.
    QStringList tipos;
    if (d_.representacao) {
        checagens.push_back(Preenchido(kCombo, kTexto, &Tela.ComboTipo, d_.representacao->mensagem));
        tipos << kCombo;
    }
    // After the optional representation come name, admission date and reference date; the
    // instrument check, when present, runs last.
    checagens.insert(checagens.end(),
                     {Preenchido(kEdit, kTexto, &Tela.Nome, QStringLiteral("Campo Nome do Membro Obrigatório!")),
                      Preenchido(kEdit, kData, &Tela.DataAdm, QStringLiteral("Campo Data da Admissão Obrigatório!")),
                      Preenchido(kEdit, kData, &Tela.DataRef, QStringLiteral("Campo Data Referencia Obrigatório!"))});
    if (d_.instrumento)
        checagens.push_back(Preenchido(kEdit, kTexto, &Tela.InstrLeg, QStringLiteral("Campo Instrução Legal Obrigatório!")));
    Configura(Cds, Dsp, d_.tabela, tipos, &Tela.Colegiado, std::move(checagens));
    AbreTabela();
}

TDM_RPPSMembros::~TDM_RPPSMembros() = default;

bool TDM_RPPSMembros::ValidaColegiado(const QString &codigo)
{
    // CodigoInteiro turns a non-integer like "12a" into an invalid value, so Procura reports it as
    // not found without running a query; empty text is accepted at once.
    if (EstaVazio(codigo) || Procura(*Qr, d_.procuraColegiado, CodigoInteiro(codigo)))
        return true;
    // Only some descriptions clear the refused colegiado code, while ValidaInstrumento below
    // always clears its field.
    if (d_.limpaColegiadoRecusado)
        LimpaCampo(d_.campoColegiado);
    return false;
}

bool TDM_RPPSMembros::ValidaInstrumento(const QString &numero)
{
    if (EstaVazio(numero) || ExisteInstrumento(*Qr, numero))
        return true;
    LimpaCampo(QStringLiteral("NUM_INSTR_LEGAL"));
    return false;
}

// Runs on leaving any of five edits, so while the CPF is invalid, every exit from them repeats the
// message and sends the focus back to CPF.
void TDM_RPPSMembros::ValidaCPF(const QString &cpf)
{
    if (dm->CheckCPF.IsValid(cpf))
        return;
    MensagemOk(QStringLiteral("CPF do Membro Inválido!"));
    if (d_.limpaCpfRecusado)
        LimpaCampo(QStringLiteral("CPF"));
    // The focus returns through the family's EDIT command with the FOCO action on the Tela member.
    AcaoTela(kEdit, QStringLiteral("FOCO"), Tela.CPF);
}

TFrmRPPSMembros::TFrmRPPSMembros(const MembrosRPPS &descricao, QWidget *parent)
    : TFrmRPPSCadastro(QStringLiteral("FrmRPPS") + descricao.colegiado + QStringLiteral("Membro"), descricao.titulo,
                       descricao.faixa, parent),
      d_(descricao)
{
    CodColegiado = Texto(QStringLiteral("Cod") + d_.colegiado, d_.rotuloColegiado, d_.campoColegiado);
    LocColegiado = BotaoPesquisa(QStringLiteral("Loc") + d_.colegiado, CodColegiado);
    Codigo = Texto(QStringLiteral("Codigo"), QStringLiteral("Cód. Membro"), d_.campoCodigo, 10);
    CPF = Texto(QStringLiteral("CPF"), QStringLiteral("CPF do Membro"), QStringLiteral("CPF"));
    Nome = Texto(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    Endereco = Texto(QStringLiteral("Endereco"), QStringLiteral("Endereço"), QStringLiteral("ENDERECO"));
    Email = Texto(QStringLiteral("Email"), QStringLiteral("E-Mail"), QStringLiteral("EMAIL"));
    DBEdit3 = Texto(QStringLiteral("DBEdit3"), QStringLiteral("Telefone"), QStringLiteral("TELEFONE"));
    // Dates, the instrument block and the representation combo go into the second column, beside
    // the first.
    DataAdm = Data(QStringLiteral("DataAdm"), QStringLiteral("Data Admissão"), QStringLiteral("DATA_ADMISSAO"), 1);
    DataDem = Data(QStringLiteral("DataDem"), QStringLiteral("Data Demissão"), QStringLiteral("DATA_DEMISSAO"), 1);
    DataRef = Data(QStringLiteral("DataRef"), QStringLiteral("Data Referencia"), QStringLiteral("DATA_REF"), 1);
    // Without an instrument, DataExt, InstrLeg and btnPesqLeg stay null.
    if (d_.instrumento) {
        DataExt = Data(QStringLiteral("DataExt"), QStringLiteral("Data Public. Extinção"),
                       QStringLiteral("DATA_PUBL_EXTINCAO"), 1);
        InstrLeg = Texto(QStringLiteral("InstrLeg"), QStringLiteral("Cód. Instrum. Legal"),
                         QStringLiteral("NUM_INSTR_LEGAL"), 0, true, 1);
        btnPesqLeg = BotaoPesquisa(QStringLiteral("btnPesqLeg"), InstrLeg);
    }
    if (d_.representacao)
        ComboTipo = Combo(QStringLiteral("ComboTipo"), d_.representacao->rotulo, d_.representacao->campo,
                          d_.representacao->itens, 1);
    // SoDigitos must run before Liga so that Enter and the arrows still move the focus; InstrLeg
    // is null without an instrument, hence the skip.
    if (d_.codigosSoDigitos) {
        for (QWidget *codigo : {static_cast<QWidget *>(Codigo), static_cast<QWidget *>(CodColegiado),
                                static_cast<QWidget *>(InstrLeg)}) {
            if (codigo)
                SoDigitos(codigo);
        }
    }
}

void TFrmRPPSMembros::LigaModulo(TDM_RPPSMembros *modulo)
{
    dm_ = modulo;
    auto &t = modulo->Tela;
    t.Colegiado = CodColegiado;
    t.Btnfechar = BtnFechar;
    t.Codigo = Codigo;
    t.CPF = CPF;
    t.Nome = Nome;
    t.DataAdm = DataAdm;
    t.DataRef = DataRef;
    t.InstrLeg = InstrLeg;
    t.ComboTipo = ComboTipo;
    t.Btnincluir = BtnIncluir;
    std::vector<ColunaGrid> colunas{{d_.campoCodigo, QStringLiteral("Cód. Membro")},
                                    {d_.campoColegiado, d_.rotuloColegiado},
                                    {QStringLiteral("CPF"), QStringLiteral("CPF Membro")},
                                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                    {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                                    {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
                                    {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
                                    {QStringLiteral("DATA_ADMISSAO"), QStringLiteral("Data Admissão")},
                                    {QStringLiteral("DATA_DEMISSAO"), QStringLiteral("Data Demissão")}};
    if (d_.instrumento)
        colunas.insert(colunas.end(), {{QStringLiteral("NUM_INSTR_LEGAL"), QStringLiteral("Nº Instr. Legal")},
                                       {QStringLiteral("DATA_PUBL_EXTINCAO"), QStringLiteral("Data Publ. Extinção")}});
    colunas.push_back({QStringLiteral("DATA_REF"), QStringLiteral("Data Referente")});
    // The representation column, when present, is the grid's last.
    if (d_.representacao)
        colunas.push_back({d_.representacao->campo, d_.representacao->tituloGrade});
    Liga(modulo, std::move(colunas), CodColegiado);

    AoSair(CodColegiado, [this] { ColegiadoExit(); });
    // Each of these five edits runs the CPF check on exit, not only CPF itself.
    for (TDBEdit *e : {CPF, Nome, Endereco, Email, DBEdit3})
        AoSair(e, [this] { CPFExit(); });
    connect(LocColegiado, &QToolButton::clicked, this, &TFrmRPPSMembros::LocColegiadoClick);
    // Without an instrument there is no edit or button to wire.
    if (InstrLeg) {
        AoSair(InstrLeg, [this] { InstrLegExit(); });
        connect(btnPesqLeg, &QToolButton::clicked, this, &TFrmRPPSMembros::BtnPesqLegClick);
    }
}

void TFrmRPPSMembros::ColegiadoExit()
{
    // No empty-text guard is needed: ValidaColegiado accepts empty text itself.
    if (!dm_->ValidaColegiado(CodColegiado->text()))
        LocColegiadoClick();
}

void TFrmRPPSMembros::CPFExit()
{
    dm_->ValidaCPF(CPF->text());
}

void TFrmRPPSMembros::InstrLegExit()
{
    if (!EstaVazio(InstrLeg->text()) && !dm_->ValidaInstrumento(InstrLeg->text()))
        BtnPesqLegClick();
}

void TFrmRPPSMembros::LocColegiadoClick()
{
    const PesquisaRPPS &p = d_.pesquisaColegiado;
    // Only the code is written; no label names the chosen colegiado.
    AbrePesquisa(p.titulo, p.sql, p.coluna, d_.campoColegiado, CodColegiado);
}

void TFrmRPPSMembros::BtnPesqLegClick()
{
    // Safe to dereference: this handler is connected only when InstrLeg exists, which requires an
    // instrument.
    const PesquisaRPPS &p = *d_.instrumento;
    AbrePesquisa(p.titulo, p.sql, p.coluna, QStringLiteral("NUM_INSTR_LEGAL"), InstrLeg);
}
