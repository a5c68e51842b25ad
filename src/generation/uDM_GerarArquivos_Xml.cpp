// The engine's working datasets (log, cover-letter rows, entities, file list, disk label),
// the log filter of the error page and the three reports.
#include "uDM_GerarArquivos.h"

#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "IniFile.h"
#include "PastaSegura.h"
#include "Relatorios.h"
#include "TravaPasta.h"
#include "funcoes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString kLog = QStringLiteral("LOG_ERROS.XML");
const QString kOficio = QStringLiteral("DOC_OFICIO.XML");
const QString kEntidade = QStringLiteral("DOC_ENTIDADE.XML");
const QString kLista = QStringLiteral("LISTA_ARQUIVOS.XML");
const QString kEtiqueta = QStringLiteral("DOC_ETIQUETA.XML");

// Writable in fact, not only by its permission bits (which say yes to root on a read-only
// medium and no to nobody on a network share with its own rules).
bool pastaGravavel(const QString &pasta)
{
    if (pasta.isEmpty() || !QDir(pasta).exists())
        return false;
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral(".pralm_XXXXXX")));
    return teste.open();
}

// The working files live beside the executable, as the suite keeps them; an installation
// whose program folder cannot be written, or may be written by other users too (a shared
// installation: one user's files there would be another's to replace), keeps them in the
// user's data folder. Never the current folder, which depends on how the program was started.
QString pastaTrabalho()
{
    const QString exe = DiretorioExe();
    if (pastaGravavel(exe) && ArquivoInteiro::PastaSoDoUsuario(exe))
        return QDir(exe).absolutePath() + QLatin1Char('/');
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Made for the user alone, whatever the umask, with the folders missing above it. A folder
    // of somebody else's there (a home given by another user's environment, as sudo may keep it)
    // is never used: that user could put links and files in it.
    if (!CriaPastaSoDoUsuario(usuario)) {
        const QString acima = QFileInfo(usuario).absolutePath();
        throw ErroArquivo(QStringLiteral("A pasta dos arquivos de trabalho %1 não é só deste usuário do sistema (ela é do usuário %2, "
                                         "e a pasta acima dela, %3, do usuário %4; outros usuários podem mudá-las): use uma pasta "
                                         "sua, que só você possa gravar (chmod 700), e confira as variáveis HOME e XDG_DATA_HOME.")
                              .arg(QDir::toNativeSeparators(usuario), ArquivoInteiro::DonoDe(usuario), QDir::toNativeSeparators(acima),
                                   ArquivoInteiro::DonoDe(acima)),
                          usuario, QStringLiteral("pasta de outro usuário"));
    }
    return QDir(usuario).absolutePath() + QLatin1Char('/');
}

void emite(const relatorio::Documento &doc, const QString &arquivoPdf)
{
    if (!arquivoPdf.isEmpty())
        relatorio::GravaPdf(doc, arquivoPdf);
    else if (relatorio::HaTela())
        relatorio::Visualiza(doc, QApplication::activeWindow());
    else
        relatorio::GravaPdf(doc, relatorio::PdfPadrao(doc));
}

// The cover letter's fixed texts, kept per installation in the parameter file (section
// "OFICIO": PREFEITO, DESTINATARIO1 to DESTINATARIO6); the mayor's name defaults to CADCLI.PRE.
TextosOficio textosOficio(const DadosCliente &cliente)
{
    TextosOficio t;
    t.nomePrefeito = cliente.PRE;
    t.destinatario = {QStringLiteral("Excelentíssimo Senhor Conselheiro Presidente"),
                      QStringLiteral("Tribunal de Contas dos Municípios")};
    QString arquivo;
    try {
        arquivo = TDM_GerarArquivos::ArquivoParametros();
    } catch (const std::exception &) {
        return t;  // no configuration: the defaults serve
    }
    const TIniFile ini(arquivo);
    const QString secao = QStringLiteral("OFICIO");
    t.nomePrefeito = ini.ReadString(secao, QStringLiteral("PREFEITO"), t.nomePrefeito);
    QStringList linhas;
    for (int i = 1; i <= 6; ++i) {
        const QString chave = QStringLiteral("DESTINATARIO%1").arg(i);
        if (ini.ValueExists(secao, chave))
            linhas << ini.ReadString(secao, chave, QString());
    }
    if (!linhas.isEmpty())
        t.destinatario = linhas;
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Datasets and files
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::DefineCampos(const QString &nomeArquivo, DataSetFieldDefs &defs)
{
    using T = DataSetFieldType;
    defs.Clear();
    if (nomeArquivo == kLog) {
        defs.Add(QStringLiteral("SEQ"), T::Integer);
        defs.Add(QStringLiteral("STATUS"), T::String, 11);
        defs.Add(QStringLiteral("TIPO"), T::String, kTamanhoTipoLog);
        defs.Add(QStringLiteral("ID"), T::String, 60);
        defs.Add(QStringLiteral("ERRO"), T::String, 256);
        defs.Add(QStringLiteral("SOLUCAO"), T::String, 256);
        defs.Add(QStringLiteral("CORRIGIR"), T::String, 256);
        defs.Add(QStringLiteral("LINHA"), T::Memo);
    } else if (nomeArquivo == kOficio) {
        defs.Add(QStringLiteral("CODIGO"), T::String, 3);
        defs.Add(QStringLiteral("ORDEM"), T::Integer);
        defs.Add(QStringLiteral("TIPO"), T::String, 20);
        defs.Add(QStringLiteral("ARQUIVO"), T::String, 20);
        defs.Add(QStringLiteral("DESCRICAO"), T::String, 80);
        defs.Add(QStringLiteral("LINHAS"), T::Integer);
        defs.Add(QStringLiteral("VALOR"), T::Currency);
        defs.Add(QStringLiteral("OBS"), T::String, 80);
    } else if (nomeArquivo == kEntidade) {
        defs.Add(QStringLiteral("CODIGO"), T::String, 6);
        defs.Add(QStringLiteral("NOME"), T::String, 80);
        defs.Add(QStringLiteral("LOTE"), T::String, 10);
    } else if (nomeArquivo == kLista) {
        defs.Add(QStringLiteral("STATUS"), T::Integer);
        defs.Add(QStringLiteral("NOME"), T::String, 20);
        defs.Add(QStringLiteral("DESCRICAO"), T::String, 50);
        defs.Add(QStringLiteral("LINHAS"), T::Integer);
        defs.Add(QStringLiteral("DATA"), T::String, 10);
        defs.Add(QStringLiteral("TAMANHO"), T::String, 10);
        defs.Add(QStringLiteral("SALVOEM"), T::String, 200);
    } else if (nomeArquivo == kEtiqueta) {
        defs.Add(QStringLiteral("LISTA"), T::Memo);
        for (const char *campo : {"MUNICIPIO", "ENTIDADE", "DISCO", "BACKUP", "PREFEITO"})
            defs.Add(QString::fromLatin1(campo), T::String, 80);
    }
}

void TDM_GerarArquivos::PreparaDatasets()
{
    pastaXML_ = pastaTrabalho();
    DefineCampos(kLog, CdsLOG.FieldDefs());
    // Layout descriptions never end in "*", but a filter must not read one as a prefix.
    CdsLOG.SetFilterOptions(FilterNoPartialCompare);

    // These four carry their file: closing one with unsaved rows (or with its file gone)
    // writes it there, so closing the screen keeps the last run's entities, label, cover
    // letter and file list.
    const std::pair<ClientDataSet *, QString> comArquivo[] = {
        {&cdsOficio, kOficio}, {&cdsEnt, kEntidade}, {&CdsLista, kLista}, {&cdsEtiqueta, kEtiqueta}};
    for (const auto &[cds, nome] : comArquivo) {
        DefineCampos(nome, cds->FieldDefs());
        cds->SetFileName(CaminhoXML(nome));
    }
    cdsOficio.SetIndexFieldNames(QStringLiteral("CODIGO;ORDEM"));
}

QString TDM_GerarArquivos::CaminhoXML(const QString &nome) const
{
    return pastaXML_ + nome;
}

void TDM_GerarArquivos::RecriaXML(ClientDataSet &cds, const QString &nomeArquivo)
{
    const QString caminho = CaminhoXML(nomeArquivo);
    if (QFile::exists(caminho) && !QFile::remove(caminho))
        throw DataSetError(QStringLiteral("Não foi possível apagar o arquivo '%1'.").arg(caminho));
    DefineCampos(nomeArquivo, cds.FieldDefs());
    cds.CreateDataSet();
    cds.SaveToFile(caminho);
}

void TDM_GerarArquivos::_ApagaXML()
{
    // The files of a run another screen or program still holds are its own: the screen opened
    // meanwhile leaves them as they are.
    std::unique_ptr<TravaPasta> momento;
    if (!travaTrabalho_) {
        momento = TravaTrabalhoSeLivre();
        if (!momento)
            return;
    }
    for (const QString &nome : {kEntidade, kOficio, kLog, kEtiqueta}) {
        const QString caminho = CaminhoXML(nome);
        if (QFile::exists(caminho))
            QFile::remove(caminho);
    }
}

// ---------------------------------------------------------------------------------------------
// Log filter
// ---------------------------------------------------------------------------------------------

QString TDM_GerarArquivos::FiltroLog(int indiceTipo, const QString &arquivo)
{
    QString filtro;
    if (indiceTipo == 0)
        filtro = QStringLiteral("(STATUS = 'ERRO') ");
    else if (indiceTipo == 1)
        filtro = QStringLiteral("(STATUS = 'ADVERTENCIA') ");
    if (arquivo == u"TODOS")
        return filtro;
    // The file text is a layout description, which may hold an apostrophe.
    const QString parteArquivo = QStringLiteral(" (TIPO = ") + QuotedStr(arquivo) + QStringLiteral(") ");
    return filtro.isEmpty() ? parteArquivo : filtro + QStringLiteral(" and") + parteArquivo;
}

void TDM_GerarArquivos::FiltraLog()
{
    // Without the combos (no screen) the log is shown whole.
    const QVariant indice = LeTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_INDEX"), Tela.ComboFiltroErro);
    const QVariant arquivo = LeTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), Tela.ComboXML);
    const QString filtro = FiltroLog(indice.isValid() ? indice.toInt() : -1,
                                     arquivo.isValid() ? arquivo.toString() : QStringLiteral("TODOS"));
    CdsLOG.SetFiltered(false);
    CdsLOG.SetFilter(filtro);
    CdsLOG.SetFiltered(true);
}

void TDM_GerarArquivos::_ComboFiltroErroChange()
{
    FiltraLog();
}

void TDM_GerarArquivos::_ComboXmlChange()
{
    FiltraLog();
}

// ---------------------------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------------------------

DadosCliente TDM_GerarArquivos::LeCliente()
{
    DadosCliente d;
    if (!dm)
        return d;
    ClientDataSet &cliente = dm->CdsCliente;
    // Another screen may hold the dataset open: it is closed again only when opened here.
    const bool jaAberto = cliente.Active();
    if (!jaAberto)
        cliente.Open();
    try {
        auto campo = [&](const char *nome) { return cliente.FieldByName(QString::fromLatin1(nome)).AsString(); };
        d.CLNT1 = campo("CLNT1");
        d.ENDERE = campo("ENDERE");
        d.CGC = campo("CGC");
        d.CID = campo("CID");
        d.PRE = campo("PRE");
    } catch (...) {
        if (!jaAberto)
            cliente.Close();
        throw;
    }
    if (!jaAberto)
        cliente.Close();
    return d;
}

void TDM_GerarArquivos::_ImprimirErros(const QString &arquivoPdf)
{
    emite(MontaRelatorioErros(CdsLOG, LeCliente(), AnoExercicio), arquivoPdf);
}

void TDM_GerarArquivos::_ImprimirEtiqueta(const QString &arquivoPdf)
{
    if (!cdsEtiqueta.Active() || cdsEtiqueta.IsEmpty()) {
        MensagemOk(QStringLiteral("Nenhuma Informação encontrada para Impressão da Etiqueta."));
        return;
    }
    emite(MontaRelEtiqueta(cdsEtiqueta), arquivoPdf);
}

void TDM_GerarArquivos::_ImprimirOficio(const QString &arquivoPdf)
{
    // The rows are read back from their file, which holds every row the last run wrote.
    cdsOficio.Close();
    cdsOficio.LoadFromFile(CaminhoXML(kOficio));
    cdsOficio.SetIndexFieldNames(QStringLiteral("CODIGO;ORDEM"));
    if (!cdsEnt.Active() && QFile::exists(cdsEnt.FileName()))
        cdsEnt.Open();
    const DadosCliente cliente = LeCliente();
    emite(MontaRelOficio(cdsOficio, cdsEnt, cliente, QDate::currentDate(), textosOficio(cliente)), arquivoPdf);
}
