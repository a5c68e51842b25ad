// The generation run: validation of the screen's choices, period, folder and entities of the
// run, the groups in their fixed order, the disk label and the outcome; and the machinery every
// layout writer goes through: the per-file gate, the query, the lines, the findings, the
// cover-letter rows and the closing of the file with its record in the file list.
#include "uDM_GerarArquivos.h"

#include "Abort.h"
#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "Cp1252.h"
#include "LayoutsSIM.h"
#include "PastaSegura.h"
#include "SqlQuery.h"
#include "TelaGeracao.h"
#include "TravaPasta.h"
#include "funcoes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kSim = QStringLiteral("S");

// Quoted Firebird date literal, day.month.year: '01.03.2019'.
QString literalData(int dia, const QString &mes, const QString &ano)
{
    return QStringLiteral("'%1.%2.%3'").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, ano);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Screen commands used by the run
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::Tela_(const char *tipo, const char *acao, QObject *controle, const QVariant &valor)
{
    QVariant ignorado;
    AcaoTela(QString::fromLatin1(tipo), QString::fromLatin1(acao), controle, valor, ignorado);
}

QString TDM_GerarArquivos::TextoCombo(QObject *combo)
{
    return LeTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), combo).toString();
}

int TDM_GerarArquivos::IndiceCombo(QObject *combo)
{
    const QVariant v = LeTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_INDEX"), combo);
    return v.isValid() ? v.toInt() : -1;
}

bool TDM_GerarArquivos::Marcada(QObject *caixa)
{
    return LeTela(QStringLiteral("CHECKBOX"), QStringLiteral("PEGA_CHECKED"), caixa).toBool();
}

QString TDM_GerarArquivos::TextoEdit(QObject *edit)
{
    return LeTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"), edit).toString();
}

void TDM_GerarArquivos::ProcessaMensagens()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// Month and groups
// ---------------------------------------------------------------------------------------------

namespace {

// The groups a month fits: the budget month takes the budget, payroll and basic registers.
bool grupoDoOrcamento(const char *grupo)
{
    return qstrcmp(grupo, "CheckORC") == 0 || qstrcmp(grupo, "CheckCPF") == 0 || qstrcmp(grupo, "CheckBAS") == 0;
}

}  // namespace

QObject *TDM_GerarArquivos::CaixaGrupo(const char *nome) const
{
    const TTela &t = Tela;
    const std::pair<const char *, QObject *> grupos[] = {
        {"CheckBAS", t.CheckBAS}, {"CheckORC", t.CheckORC}, {"CheckBAL", t.CheckBAL}, {"CheckDCR", t.CheckDCR},
        {"CheckLCO", t.CheckLCO}, {"CheckOSC", t.CheckOSC}, {"CheckDCD", t.CheckDCD}, {"CheckCRD", t.CheckCRD},
        {"CheckOUT", t.CheckOUT}, {"CheckOSE", t.CheckOSE}, {"CheckCPF", t.CheckCPF}, {"CheckRPP", t.CheckRPP},
        {"CheckPAT", t.CheckPAT}, {"CheckCTR", t.CheckCTR},
    };
    for (const auto &g : grupos)
        if (qstrcmp(g.first, nome) == 0)
            return g.second;
    return nullptr;
}

void TDM_GerarArquivos::MarcaGrupos(bool orcamento, bool op)
{
    for (const char *grupo : GruposSIM()) {
        const bool marca = orcamento ? (grupoDoOrcamento(grupo) && op) : (qstrcmp(grupo, "CheckORC") != 0 && op);
        Tela_("CHECKBOX", "MARCAR", CaixaGrupo(grupo), marca);
    }
}

void TDM_GerarArquivos::_MesChange(const QString &texto)
{
    QString mes = texto.left(2);
    const bool orcamento = mes == u"00";
    if (orcamento)
        mes = QStringLiteral("01");
    VarMes = mes;
    const int m = mes.toInt();
    const int ano = AnoExercicio.toInt();
    SDtIni = literalData(1, mes, AnoExercicio);
    SDtFim = literalData(m >= 1 && m <= 12 && ano > 0 ? UltimoDiaMes(quint16(m), quint16(ano)) : 31, mes, AnoExercicio);
    // For the budget month the groups that fit are ticked and the others cleared; for any
    // other month the budget group is cleared and the thirteen others ticked.
    MarcaGrupos(orcamento, true);
}

void TDM_GerarArquivos::_MarcarTodosPorExtensao(bool op)
{
    MarcaGrupos(TextoCombo(Tela.CboMesSIM).startsWith(QLatin1String("00")), op);
}

// ---------------------------------------------------------------------------------------------
// Validation
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::Recusa(const QString &mensagem, QObject *foco, const char *tipoFoco)
{
    MensagemOk(mensagem, TipoMensagem::Advertencia);
    if (foco)
        Tela_(tipoFoco, "FOCO", foco);
    Abort();
}

void TDM_GerarArquivos::ValidaParametros()
{
    if (ZerosEsquerda(SoNumeros(TextoEdit(Tela.EdMunicipio)), 3) == u"000")
        Recusa(QStringLiteral("É Necessário escolher um Código de Municipio!"), Tela.EdMunicipio, "EDIT");
    // Every line carries the code as three characters: anything else would be cut or padded
    // into another municipality's code.
    if (!CodigoMunicipioValido(TextoEdit(Tela.EdMunicipio).trimmed()))
        Recusa(QStringLiteral("O Código do Município deve ter três algarismos (por exemplo 057)!"), Tela.EdMunicipio, "EDIT");
    if (ZerosEsquerda(SoNumeros(TextoEdit(Tela.EdEmpresa)), 4) == u"0000")
        Recusa(QStringLiteral("É Necessário escolher um Código de Entidade!"), Tela.EdEmpresa, "EDIT");
    // The entity code goes into the run's SQL: it must be a whole number as typed.
    bool inteiro = false;
    TextoEdit(Tela.EdEmpresa).toInt(&inteiro);
    if (!inteiro)
        Recusa(QStringLiteral("O Código de Entidade deve ser um número inteiro!"), Tela.EdEmpresa, "EDIT");
    if (IndiceCombo(Tela.CboMesSIM) < 0)
        Recusa(QStringLiteral("Escolha o Mês de Referência !"), Tela.CboMesSIM, "COMBO");
    if (IndiceCombo(Tela.ComboResponsavel) < 0)
        Recusa(QStringLiteral("Escolha o Responsavel pelo Envio!"), Tela.ComboResponsavel, "COMBO");
    if (IndiceCombo(Tela.ComboTipoEnvio) < 0)
        Tela_("COMBO", "MUDA_INDEX", Tela.ComboTipoEnvio, 0);
    if (IndiceCombo(Tela.ComboTipoBalancete) < 0)
        Tela_("COMBO", "MUDA_INDEX", Tela.ComboTipoBalancete, 0);
    if (AnoExercicio.size() != 4)
        Recusa(QStringLiteral("O Exercício (") + AnoExercicio + QStringLiteral(") não é Válido!"), nullptr, "EDIT");
    if (Marcada(Tela.CheckConsolidar) && IndiceCombo(Tela.ComboResponsavel) != 0)
        Recusa(QStringLiteral("Consolidar somente se for Tipo \"PREFEITURA\".\nProcesso Cancelado!"), Tela.ComboResponsavel,
               "COMBO");
}

// ---------------------------------------------------------------------------------------------
// Entities of the run
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::AdicionaEntidade(const QString &codigo, const QString &nome)
{
    // Each entity goes before the current one, so the list ends in the reverse order of the
    // selection, as the cover letter has always shown it.
    cdsEnt.Insert();
    cdsEnt.FieldByName(QStringLiteral("CODIGO")).SetAsString(codigo);
    cdsEnt.FieldByName(QStringLiteral("NOME")).SetAsString(nome.trimmed());
    cdsEnt.FieldByName(QStringLiteral("LOTE")).SetAsString(Lote);
    cdsEnt.Post();
}

SqlQuery &TDM_GerarArquivos::AbreQuery(const QString &sql)
{
    if (!Qr)
        Qr = std::make_unique<SqlQuery>(dm->Conexao);
    Qr->SetSQL(sql);
    return *Qr;
}

void TDM_GerarArquivos::SelecionaEntidades()
{
    const int responsavel = IndiceCombo(Tela.ComboResponsavel);
    const QString empresa = TextoEdit(Tela.EdEmpresa);
    const qint64 codigo = empresa.toLongLong();
    const QString corrija = QStringLiteral("\nCorrija antes de Continuar!");
    QStringList filtro;

    if (responsavel == 0 && Marcada(Tela.CheckConsolidar)) {
        SqlQuery &cli = AbreQuery(QStringLiteral("SELECT CADCLI.CGC, CADCLI.CLNT1 FROM CADCLI"));
        cli.Open();
        AdicionaEntidade(QStringLiteral("AA"), cli.FieldByName(QStringLiteral("CLNT1")).AsString());
        // Chamber and the entities outside the accounts (type 99) do not consolidate in a
        // month; the budget takes every entity.
        const bool orcamento = TextoCombo(Tela.CboMesSIM).startsWith(QLatin1String("00"));
        VarWHERE = orcamento ? QStringLiteral(" ") : QStringLiteral(" WHERE TIPO NOT IN (2,99)");
        SqlQuery &ent = AbreQuery(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ") + VarWHERE);
        ent.Open();
        for (ent.First(); !ent.Eof(); ent.Next()) {
            const qint64 e = ent.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt();
            filtro << QString::number(e);
            AdicionaEntidade(ZerosEsquerda(QString::number(e), 2), ent.FieldByName(QStringLiteral("NOME")).AsString());
        }
        FILTRO_EMPRESAS = filtro.join(QLatin1Char(','));
        return;
    }

    if (responsavel == 0 || responsavel == 1) {
        const int tipo = responsavel == 0 ? 1 : 2;
        SqlQuery &ent = AbreQuery(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE TIPO = :TIPO"));
        ent.Params().ParamByName(QStringLiteral("TIPO")).setValue(tipo);
        ent.Open();
        ent.First();
        if (ent.Eof() || ent.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt() != codigo) {
            const QString nomeTipo = responsavel == 0 ? QStringLiteral("PREFEITURA") : QStringLiteral("CÂMARA");
            MensagemOk(QStringLiteral("A Entidade Selecionada não é do Tipo \"%1\" como especificado.").arg(nomeTipo) + corrija,
                       TipoMensagem::Advertencia);
            Abort();
        }
        FILTRO_EMPRESAS = QString::number(codigo);
        AdicionaEntidade(ZerosEsquerda(QString::number(codigo), 2), ent.FieldByName(QStringLiteral("NOME")).AsString());
        return;
    }

    SqlQuery &ent = AbreQuery(QStringLiteral("SELECT TIPO, EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    ent.Params().ParamByName(QStringLiteral("EMPRESA")).setValue(codigo);
    ent.Open();
    // An entity that does not exist would write files of nobody.
    if (ent.IsEmpty()) {
        MensagemOk(QStringLiteral("A Entidade %1 não está cadastrada.").arg(codigo) + corrija, TipoMensagem::Advertencia);
        Abort();
    }
    const QString tipo = ent.FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
    if (tipo == u"1" || tipo == u"2") {
        MensagemOk(QStringLiteral("A Entidade Selecionada não é do Tipo \"UNIDADES GESTORAS\" como especificado.") + corrija,
                   TipoMensagem::Advertencia);
        Abort();
    }
    FILTRO_EMPRESAS = QString::number(codigo);
    AdicionaEntidade(ZerosEsquerda(QString::number(codigo), 2), ent.FieldByName(QStringLiteral("NOME")).AsString());
}

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

namespace {

// Runs a function when the scope ends, however it ends.
template <class F>
struct AoSair {
    F f;
    ~AoSair() { f(); }
};
template <class F>
AoSair(F) -> AoSair<F>;

}  // namespace

void TDM_GerarArquivos::IniciaExecucao()
{
    // The first file of a run lets the events run whatever the last run did.
    eventos_.invalidate();
    Tela_("PAGE", "MUDA_TAB", Tela.PgGeral, 0);
    Tela_("PAGE", "MOSTRA_TAB", Tela.TabErros, false);
    Tela_("LABEL", "ATRIBUIR", Tela.LabContaErros, QStringLiteral("..."));
    Tela_("LABEL", "ATRIBUIR", Tela.Status, QString());
    for (QObject *barra : {Tela.ProgTotal, Tela.ProgParcial}) {
        Tela_("BARRA", "ATRIB_TOTAL", barra, 0);
        Tela_("BARRA", "ATRIB_PARCIAL", barra, 0);
    }
    // Everything a run counts starts again with it: a total, a list or a count left by an
    // earlier run of the same screen would be checked or shown as if it were this month's.
    ErrosGeral = 0;
    execucaoIniciada_ = false;
    QtdErros = 0;
    ComErros = false;
    _Parar = false;
    ARQUIVOEXPORTAR = false;
    LayoutsEscritos.clear();
    Totais612DaExecucao = false;
    oficioPorGravar_ = false;
    repintura_.invalidate();
    barraParcial_.invalidate();
    ValorCampo12Arq301 = 0;
    ValorCampo17Arq612 = 0;
    ValorCampo17Arq612_AN = ValorCampo17Arq612_AC = ValorCampo17Arq612_AD = 0;
    ValorCampo17Arq612_IN = ValorCampo17Arq612_IC = ValorCampo17Arq612_ID = 0;
    ValorCampo17Arq612_PN = ValorCampo17Arq612_PC = ValorCampo17Arq612_PD = 0;
    ValorCampo30Arq302 = ValorCampo34Arq302 = 0;
    // The managing unit of the accounting balances comes from this run's basic registers, or
    // is worked out for this run's choices: never the unit of an earlier run.
    VarUG.clear();
    VarUGDaExecucao = false;
    Barra = QStringLiteral(",");
    VarWHERE.clear();
    FILTRO_EMPRESAS.clear();
    gestoresDaExecucao_.clear();
}

void TDM_GerarArquivos::_Gerar()
{
    AvisoArquivosAnteriores.clear();
    try {
        ProtegeArquivo([&] { ExecutaGeracao(); });
    } catch (...) {
        // Whatever ended the run has been said (or is about to be); what the folder holds
        // besides this run's files is said too, so that they are not sent as this month's.
        if (!AvisoArquivosAnteriores.isEmpty())
            MensagemOk(AvisoArquivosAnteriores, TipoMensagem::Advertencia);
        throw;
    }
}

namespace {

// Held in the output folder while a run writes into it.
const QString kTravaPasta = QStringLiteral("PRALM_GERACAO.LCK");
// Held in the working files' folder by the engine whose run last wrote them (see
// ReservaArquivosTrabalho).
const QString kTravaTrabalho = QStringLiteral("PRALM_TRABALHO.LCK");

}  // namespace

void TDM_GerarArquivos::ReservaPasta()
{
    PastaReservada r = ReservaPastaDaGeracao(_PathMES, kTravaPasta,
                                             {QStringLiteral("está gravando na pasta"),
                                              QStringLiteral(" ou escolha outra pasta: duas gerações na mesma pasta "
                                                             "misturariam os arquivos.")});
    if (!r.trava) {
        MensagemOk(r.recusa, TipoMensagem::Advertencia);
        Abort();
    }
    if (!r.aviso.isEmpty())
        MensagemOk(r.aviso, TipoMensagem::Informacao);
    travaPasta_ = std::move(r.trava);
    arquivosDaExecucao_.clear();
    // The folder is this run's alone now: a temporary file in it is what a run cut short left.
    ArquivoInteiro::ApagaTemporariosAbandonados(_PathMES);
}

std::unique_ptr<TravaPasta> TDM_GerarArquivos::TravaTrabalhoSeLivre() const
{
    return TravaSeLivre(pastaXML_, kTravaTrabalho);
}

bool TDM_GerarArquivos::ReservaArquivosTrabalho()
{
    if (travaTrabalho_)
        return false;
    PastaReservada r = ReservaPastaDaGeracao(
        pastaXML_, kTravaTrabalho,
        {QStringLiteral("está usando os arquivos de trabalho (LOG_ERROS.XML, DOC_OFICIO.XML, DOC_ENTIDADE.XML, "
                        "LISTA_ARQUIVOS.XML, DOC_ETIQUETA.XML) da pasta"),
         QStringLiteral(" ou use outra pasta do programa (outra instalação, ou a opção --config do gerasim): duas gerações "
                        "com os mesmos arquivos de trabalho misturariam o log, o ofício e a etiqueta de uma com os da outra."),
         true});
    if (!r.trava) {
        MensagemOk(r.recusa, TipoMensagem::Advertencia);
        Abort();
    }
    if (!r.aviso.isEmpty())
        MensagemOk(r.aviso, TipoMensagem::Informacao);
    travaTrabalho_ = std::move(r.trava);
    return true;
}

QString TDM_GerarArquivos::ArquivosDeOutraExecucao() const
{
    int anteriores = 0;
    for (const LayoutSIM &l : LayoutsSIM()) {
        const QString nome = l.NomeArquivo(PREFIXO);
        if (!arquivosDaExecucao_.contains(nome) && QFileInfo(_PathMES + nome).isFile())
            ++anteriores;
    }
    if (anteriores == 0)
        return QString();
    return QStringLiteral("A geração não terminou: a pasta (%1) ainda tem %2 deste mês de uma geração anterior, "
                          "que esta geração não substituiu.\nNão envie os arquivos desta pasta antes de gerar o mês "
                          "novamente.")
        .arg(QDir::toNativeSeparators(_PathMES),
             anteriores == 1 ? QStringLiteral("1 arquivo") : QStringLiteral("%1 arquivos").arg(anteriores));
}

void TDM_GerarArquivos::ExecutaGeracao()
{
    IniciaExecucao();
    bool concluida = false;
    bool trabalhoTomado = false;   // this run took the working files (an earlier one held them)
    bool trabalhoRecriado = false; // and made them its own
    // However the run ends, aborted or not, the buttons come back.
    AoSair fim{[&] {
        // Working files a refused run took and never touched are still the last run's, whoever
        // that was: they are not held for nothing.
        if (trabalhoTomado && !trabalhoRecriado)
            travaTrabalho_.reset();
        // A run that stopped half-way gives the files it finished their names too, while the
        // folder is still held; an error here must not hide the one that ended the run.
        try {
            NomeiaArquivosConcluidos();
        } catch (...) {
        }
        if (travaPasta_) {
            if (!concluida)
                AvisoArquivosAnteriores = ArquivosDeOutraExecucao();
            travaPasta_.reset();
        }
        pastaDoMes_.reset();
        _QtdProc = 0;
        Tela_("BARRA", "INC", Tela.ProgTotal);
        Tela_("LABEL", "ATRIBUIR", Tela.Status, QString());
        Tela_("BOTAO", "HABILITA", Tela.BtnGeraArq, true);
        Tela_("BOTAO", "HABILITA", Tela.BitParar, true);
        Tela_("BOTAO", "HABILITA", Tela.BtnVisualizar, true);
        // A run that stopped half-way still leaves the rows of the files it finished; an error
        // here must not hide the one that ended the run.
        try {
            GravaOficioXML();
        } catch (const std::exception &) {
        }
    }};
    // The run only reads: one read-only transaction serves all its queries and catalogue
    // probes, from the checks of the choices to the last writer, instead of one started and
    // committed for each.
    fb::ReadingScope leitura(dm->Conexao);
    ValidaParametros();
    // Before anything is written: another run (another screen, another program on this
    // installation) may be using the working files.
    trabalhoTomado = ReservaArquivosTrabalho();

    // The revenue budget unit: the organ's court code, then the unit's (as its register keeps them).
    SqlQuery &rec = AbreQuery(QStringLiteral("SELECT CADCLI.VORNE_REC FROM CADCLI"));
    rec.Open();
    const QString vorne = rec.FieldByName(QStringLiteral("VORNE_REC")).AsString();
    CodOrgaoTCE = vorne.mid(0, 2);
    CodUnidaTCE = vorne.mid(2, 2);

    static QRandomGenerator gerador(quint32(QDateTime::currentMSecsSinceEpoch()));
    Lote = QString::number(gerador.bounded(1234567));

    // The folder is joined as a path: a folder typed without a final separator still gets
    // its "PAAAA" inside it.
    const QString pasta = PegaCaminho();
    _PathMES = QDir::cleanPath(QDir(pasta.isEmpty() ? QStringLiteral(".") : pasta).filePath(QStringLiteral("PAAAA"))) +
               QLatin1Char('/');
    PREFIXO = SDtFim.mid(7, 4) + SDtFim.mid(4, 2);
    // Made when missing, inside a folder that is there; reached once, without following a link
    // another user could have put there, and held: every file of the run goes into the folder
    // reached, whatever is put under its name meanwhile.
    if (!QFileInfo(QFileInfo(QDir::cleanPath(_PathMES)).path()).isDir()) {
        MensagemOk(QStringLiteral("Operação Cancelada Diretório (") + _PathMES + QStringLiteral("), não Encontradado!"),
                   TipoMensagem::Advertencia);
        Abort();
    }
    pastaDoMes_ = std::make_unique<PastaPresa>(_PathMES);

    ReservaPasta();

    if (GuardaEscolhas)
        _GravaINI();
    trabalhoRecriado = true;
    RecriaXML(CdsLOG, QStringLiteral("LOG_ERROS.XML"));
    RecriaXML(cdsOficio, QStringLiteral("DOC_OFICIO.XML"));
    RecriaXML(cdsEnt, QStringLiteral("DOC_ENTIDADE.XML"));
    RecriaXML(CdsLista, QStringLiteral("LISTA_ARQUIVOS.XML"));

    Tela_("BARRA", "ATRIB_TOTAL", Tela.ProgTotal, _QtdProc);
    Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgTotal, 0);
    Tela_("MEMO", "LIMPAR", Tela.Memo1);
    paginaSQL_.clear();

    SelecionaEntidades();

    for (QObject *botao : {Tela.BtnGeraArq, Tela.BtnEtiqueta, Tela.BtnOficio, Tela.BtnVisualizar})
        Tela_("BOTAO", "HABILITA", botao, false);
    AtualizaTela();

    DataREF = AnoExercicio + QStringLiteral("01");
    DataINC = AnoExercicio + QStringLiteral("0101");
    DataDOC = AnoExercicio + SDtFim.mid(4, 2);
    VarTipoBal.clear();
    cdsEnt.SaveToFile(CaminhoXML(QStringLiteral("DOC_ENTIDADE.XML")));

    // Past every refusal: what the working files print from now on is this run's.
    execucaoIniciada_ = true;

    ExecutaGrupos();
    NomeiaArquivosConcluidos();
    GravaOficioXML();

    MontaEtiqueta();

    Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgTotal, _QtdProc);
    Tela_("LABEL", "ATRIBUIR", Tela.Status, QString());
    // Files that passed the gate but whose checkbox was not ticked leave the list.
    for (CdsLista.First(); !CdsLista.Eof();) {
        if (CdsLista.FieldByName(QStringLiteral("STATUS")).AsInteger() == 2)
            CdsLista.Delete();
        else
            CdsLista.Next();
    }
    CdsLista.SaveToFile(CaminhoXML(QStringLiteral("LISTA_ARQUIVOS.XML")));
    AtualizaTelaAgora();
    ProcessaMensagens();

    if (ErrosGeral > 0) {
        MensagemOk(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), TipoMensagem::Advertencia);
        CdsLOG.SaveToFile(CaminhoXML(QStringLiteral("LOG_ERROS.XML")));
        Tela_("PAGE", "MOSTRA_TAB", Tela.TabErros, true);
        Tela_("BOTAO", "EXIBE", Tela.BtnVisualizar, true);
        Tela_("PAGE", "MUDA_TAB", Tela.PgGeral, 2);
        AtualizaTela();
    } else if (ARQUIVOEXPORTAR) {
        MensagemOk(QStringLiteral("Arquivos Gerados Com Sucesso!"), TipoMensagem::Advertencia);
        Tela_("BOTAO", "EXIBE", Tela.BtnVisualizar, false);
        AtualizaTela();
    } else {
        MensagemOk(QStringLiteral("Nenhum Arquivo para Ser Exportado....!"), TipoMensagem::Advertencia);
        AtualizaTela();
        Tela_("BOTAO", "EXIBE", Tela.BtnVisualizar, false);
    }
    Tela_("BOTAO", "EXIBE", Tela.BtnEtiqueta, true);
    Tela_("BOTAO", "HABILITA", Tela.BtnEtiqueta, !CdsLista.IsEmpty());
    Tela_("BOTAO", "EXIBE", Tela.BtnOficio, true);
    Tela_("BOTAO", "HABILITA", Tela.BtnOficio, !cdsOficio.IsEmpty());
    concluida = true;
}

QString TDM_GerarArquivos::PegaCaminho()
{
    return TextoEdit(Tela.EdCaminho);
}

void TDM_GerarArquivos::ExecutaGrupos()
{
    auto grupo = [&](const char *nome) { return Marcada(CaixaGrupo(nome)); };
    if (grupo("CheckBAS")) {
        GeraArquivo103();
        GeraArquivo104();
    }
    if (grupo("CheckORC")) {
        GeraArquivo200();
        GeraArquivo201();
        GeraArquivo202();
        GeraArquivo203();
        GeraArquivo204();
        GeraArquivo205();
    }
    if (grupo("CheckBAS")) {
        GeraArquivo101();
        GeraArquivo106();
        GeraArquivo107();
        GeraArquivo108();
        GeraArquivo109();
    }
    if (grupo("CheckBAL")) {
        const int tipo = IndiceCombo(Tela.ComboTipoBalancete);
        VarTipoBal = tipo == 0 ? QStringLiteral("C") : tipo == 1 ? QStringLiteral("P") : tipo == 2 ? QStringLiteral("G") : QString();
        GeraArquivo301();
        GeraArquivo302();
        GeraArquivo303();
        GeraArquivo304();
        GeraArquivo305();
        GeraArquivo306();
        GeraArquivo307();
        GeraArquivo308();
    }
    if (grupo("CheckDCR")) {
        GeraArquivo401();
        GeraArquivo402();
        GeraArquivo403();
        GeraArquivo404();
    }
    if (grupo("CheckLCO")) {
        GeraArquivo501();
        GeraArquivo502();
        GeraArquivo503();
        GeraArquivo504();
        GeraArquivo505();
        GeraArquivo506();
        GeraArquivo507();
        GeraArquivo511();
        GeraArquivo513();
    }
    if (grupo("CheckOSC")) {
        GeraArquivo531();
        GeraArquivo532();
        GeraArquivo533();
        GeraArquivo534();
        GeraArquivo535();
        GeraArquivo536();
        GeraArquivo537();
    }
    if (grupo("CheckDCD")) {
        GeraArquivo601();
        GeraArquivo602();
        GeraArquivo603();
        GeraArquivo604();
        GeraArquivo605();
        GeraArquivo606();
        GeraArquivo607();
        GeraArquivo609();
        GeraArquivo610();
        GeraArquivo611();
        GeraArquivo612();
        GeraArquivo613();
        GeraArquivo614();
        GeraArquivo615();
    }
    if (grupo("CheckCRD")) {
        GeraArquivo701();
        GeraArquivo702();
        GeraArquivo703();
        GeraArquivo704();
        GeraArquivo705();
    }
    if (grupo("CheckOUT")) {
        GeraArquivo805();
        GeraArquivo807();
    }
    if (grupo("CheckOSE")) {
        GeraArquivo901();
        GeraArquivo902();
        GeraArquivo903();
    }
    if (grupo("CheckCPF")) {
        GeraArquivo951();
        GeraArquivo952();
        GeraArquivo953();
        GeraArquivo954();
        GeraArquivo955();
        GeraArquivo956();
        GeraArquivo957();
        GeraArquivo958();
        GeraArquivo959();
    }
    if (grupo("CheckPAT")) {
        VarWHERE = TextoCombo(Tela.CboMesSIM).startsWith(QLatin1String("01"))
                       ? QStringLiteral(" AND (M.DATA_MOV <=") + SDtFim + QStringLiteral(") ")
                       : QStringLiteral(" AND (M.DATA_MOV >=") + SDtIni + QStringLiteral(" AND M.DATA_MOV <=") + SDtFim +
                             QStringLiteral(") ");
        GeraArquivo980();
        GeraArquivo981();
        GeraArquivo982();
        GeraArquivo983();
        GeraArquivo984();
    }
    if (grupo("CheckRPP")) {
        GeraArquivo965();
        GeraArquivo966();
        GeraArquivo967();
        GeraArquivo968();
        GeraArquivo969();
        GeraArquivo970();
        GeraArquivo971();
        GeraArquivo972();
        GeraArquivo973();
        GeraArquivo974();
    }
    if (grupo("CheckCTR"))
        GeraArquivo999();
}

void TDM_GerarArquivos::MontaEtiqueta()
{
    RecriaXML(cdsEtiqueta, QStringLiteral("DOC_ETIQUETA.XML"));
    if (EstaVazio(_ListaEtiquetas))
        return;
    const DadosCliente cli = LeCliente();
    const QString mes = TextoCombo(Tela.CboMesSIM).mid(5, 8);
    const QString disco = mes + QStringLiteral("/") + AnoExercicio + Espacos(6);
    cdsEtiqueta.Append();
    cdsEtiqueta.FieldByName(QStringLiteral("LISTA")).SetAsString(_ListaEtiquetas.trimmed());
    cdsEtiqueta.FieldByName(QStringLiteral("MUNICIPIO")).SetAsString(QStringLiteral("Município de ") + cli.CID);
    cdsEtiqueta.FieldByName(QStringLiteral("ENTIDADE")).SetAsString(cli.CLNT1);
    cdsEtiqueta.FieldByName(QStringLiteral("DISCO")).SetAsString(disco + QStringLiteral(" Disco ORIGINAL 1/1"));
    cdsEtiqueta.FieldByName(QStringLiteral("BACKUP")).SetAsString(disco + QStringLiteral(" Disco BACKUP 1/1"));
    cdsEtiqueta.FieldByName(QStringLiteral("PREFEITO")).SetAsString(QStringLiteral("Ass.: ") + cli.PRE);
    cdsEtiqueta.Post();
    cdsEtiqueta.SaveToFile(CaminhoXML(QStringLiteral("DOC_ETIQUETA.XML")));
}
