// What every layout writer goes through: the per-file gate, the query in dm->cdsAux, the
// lines of the SIM file, the findings, the cover-letter rows and the closing of the file with
// its record in the file list.
#include "uDM_GerarArquivos.h"

#include "Abort.h"
#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "Cp1252.h"
#include "funcoes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

const QString kArquivoObrigatorio = QStringLiteral("ARQUIVO OBRIGATÓRIO");

// The file's size as the list shows it: kilobytes rounded to two decimals, in the shortest
// Brazilian decimal form ("1,5 Kb", "12 Kb").
QString tamanhoKb(qint64 bytes)
{
    const double kb = std::round(double(bytes) / 1024.0 * 100.0) / 100.0;
    QString texto = QString::number(kb, 'f', 2);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" Kb");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The gate
// ---------------------------------------------------------------------------------------------

bool TDM_GerarArquivos::VerificaArquivo(const QString &codigo, const QString &arquivo, const QString &resp1,
                                        const QString &resp2, const QString &resp3, const QString &envio1,
                                        const QString &envio2, const QString &envio3, const QString &envio4,
                                        const QString &descricao)
{
    const bool passa = PassaResponsavelEnvio({resp1, resp2, resp3}, {envio1, envio2, envio3, envio4});

    CodARQ = codigo;
    DescrARQ = descricao;
    Tela_("LABEL", "ATRIBUIR", Tela.Status, codigo + QStringLiteral(" - ") + descricao);
    NomeARQ = arquivo.left(2) + PREFIXO + arquivo.mid(2);
    STATUS_TXT = QStringLiteral("2");

    if (!passa) {
        Tela_("BARRA", "INC", Tela.ProgTotal);
        return false;
    }
    static const QStringList balancetesSemCaixa = {QStringLiteral("BA.BAL"), QStringLiteral("BB.BAL"), QStringLiteral("BC.BAL"),
                                                   QStringLiteral("BE.BAL")};
    const bool faz = balancetesSemCaixa.contains(arquivo) || VerificaSeFaz(arquivo, codigo);
    AtualizaListaArquivos();
    if (faz) {
        // The file is written under a temporary name and takes its own when it is closed
        // whole; the earlier file of that name goes now, so a run that fails on this file
        // leaves none of it rather than last month's.
        const QString caminho = _PathMES + NomeARQ;
        ArqTXT = criaArquivo_ ? criaArquivo_(caminho) : std::make_unique<ArquivoInteiro>(caminho);
        linhasArquivo_ = 0;
        contadorLinhas_ = ContadorLinhas();
        linhasContadasDe_.clear();
        oficioPendente_.clear();
        ArquivoInteiro::Apaga(caminho);
        ArqTXT->Abre();
    }
    STATUS_TXT = QStringLiteral("1");
    AtualizaTela();
    return faz;
}

bool TDM_GerarArquivos::PassaResponsavelEnvio(const QStringList &responsaveis, const QStringList &envios) const
{
    const QString lista = responsaveis.join(QLatin1Char(','));
    const QString tipos = envios.join(QLatin1Char(','));
    const QString resp = _ComboResponsavel.left(2);
    const QString envio = _ComboTipoEnvio.left(1);
    // "--" and "-" stand for "no such responsibility or kind": they never match a choice.
    const bool passaResp = resp.size() == 2 && resp != u"--" && lista.contains(resp);
    const bool passaEnvio = envio == u"X" || (envio.size() == 1 && envio != u"-" && tipos.contains(envio));
    return passaResp && passaEnvio;
}

// ---------------------------------------------------------------------------------------------
// Query and lines
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::AbreSQLArquivo(const QString &sql)
{
    AcrescentaPaginaSQL(sql);
    dm->cdsAux.Close();
    camposAux_.clear();
    dm->cdsAux.SetCommandText(sql);
    dm->cdsAux.Open();
}

void TDM_GerarArquivos::AcrescentaPaginaSQL(const QString &sql)
{
    paginaSQL_ << QStringLiteral(" ")
               << QStringLiteral("-- ############ ") + CodARQ + QStringLiteral(" - ") + DescrARQ + QStringLiteral(" (") +
                      NomeARQ.toUpper() + QStringLiteral(") ############")
               << QStringLiteral(" ") << sql;
}

void TDM_GerarArquivos::IniciaBarra()
{
    Tela_("BARRA", "ATRIB_TOTAL", Tela.ProgParcial, dm->cdsAux.RecordCount());
    Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, 0);
    CacheVALOR = 0;
    CacheVALOR1 = 0;
    CacheVALOR2 = 0;
    Quant = 1;
    registrosLidos_ = 0;
    // A finding logged before a file's first line carries no line, not the last file's.
    LinhaATUAL.clear();
    camposLinha_.clear();
    linhaMontada_ = true;
    dm->cdsAux.First();
}

void TDM_GerarArquivos::GravaCampos(const QStringList &campos)
{
    if (!ArqTXT)
        return;
    // The line goes to the file's code page field by field, each field checked and encoded in
    // the one walk over its characters; its text is kept only as the fields, and joined when a
    // finding needs it (LinhaAtual).
    const QChar separador = Barra.size() == 1 ? Barra.at(0) : QChar();
    const int byteSeparador = separador.isNull() ? -1 : cp1252::byteOf(separador.unicode());
    // The separator's bytes: its one byte without a heap block, as nearly every file has it.
    const char umByte = char(byteSeparador);
    QByteArray varios;
    if (byteSeparador < 0)
        cp1252::encodeAppend(varios, Barra);
    const QByteArrayView bytesSeparador = byteSeparador >= 0 ? QByteArrayView(&umByte, 1) : QByteArrayView(varios);
    // Each character is one byte: the line's room is made once (with its line end's), and the
    // fields are written into it.
    qsizetype tamanho = campos.isEmpty() ? 0 : (campos.size() - 1) * bytesSeparador.size();
    for (const QString &c : campos)
        tamanho += c.size();
    bytesLinha_.reserve(tamanho + 2);  // keeps its room from line to line
    bytesLinha_.resize(tamanho);
    char *escrita = bytesLinha_.data();
    camposLinha_ = campos;
    linhaMontada_ = false;
    qsizetype ruim = -1;
    qsizetype deslocamento = 0;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const QString &c = campos[i];
        if (i) {
            std::memcpy(escrita, bytesSeparador.data(), size_t(bytesSeparador.size()));
            escrita += bytesSeparador.size();
            deslocamento += Barra.size();
        }
        const qsizetype n = c.size();
        const bool entreAspas = n >= 2 && c.front() == u'"' && c.back() == u'"';
        const qsizetype inicio = entreAspas ? 1 : 0;
        const qsizetype fim = entreAspas ? n - 1 : n;
        bool quebra = false;
        bool mal = false;
        char *destino = escrita;
        escrita += n;
        const char16_t *origem = reinterpret_cast<const char16_t *>(c.constData());
        // Printable ASCII other than the quote and the separator is written as it is; only
        // the other characters are looked at closely (a separator of several characters is
        // looked for at every character).
        const char16_t simples = separador.isNull() ? (entreAspas ? u'"' : 0) : separador.unicode();
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t ch = origem[k];
            if (simples && ch >= 0x20 && ch < 0x7F && ch != u'"' && ch != simples) {
                destino[k] = char(ch);
                continue;
            }
            int b = cp1252::byteOf(ch);
            if (k >= inicio && k < fim) {
                // A value written without quotes that carries the separator, a quote or a line
                // break would shift every field after it: the court would read another line
                // than the one meant. It is reported, and its line breaks become spaces.
                if (ch == u'\r' || ch == u'\n') {
                    quebra = true;
                    b = ' ';
                } else if (ch == u'"' ||
                           (!entreAspas && (separador.isNull() ? QStringView(c).mid(k).startsWith(Barra) : ch == separador.unicode()))) {
                    mal = true;
                }
            }
            if (b < 0) {
                if (ruim < 0)
                    ruim = deslocamento + k;
                b = '?';
            }
            destino[k] = char(b);
        }
        if (quebra) {
            QString valor = c;
            valor.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            camposLinha_[i] = valor;
        }
        deslocamento += n;
        if (quebra || mal) {
            const QString miolo = entreAspas ? c.mid(1, n - 2) : c;
            achadosPendentes_.push_back({int(i) + 1, QStringLiteral("CAMPO %1").arg(i + 1),
                                         QStringLiteral("O CONTEÚDO DO CAMPO TEM SEPARADOR, ASPAS OU QUEBRA DE LINHA."),
                                         QStringLiteral("VALOR DO CAMPO: ") + miolo.simplified(),
                                         QStringLiteral("CORRIJA O CADASTRO DE ORIGEM DESTE VALOR."), false});
        }
    }
    if (ruim >= 0) {
        const QString linha = LinhaAtual();
        ReportaCaractereInvalido(linha, ruim);
    }
    EscreveBytes();
    // Findings about the values of this line carry the line.
    for (const Achado &a : achadosPendentes_) {
        AdicionaErro(a.seq, a.id, a.erro, a.corrigir, a.solucao);
        STATUS_TXT = QStringLiteral("0");
        if (a.bloqueia)
            _Parar = true;
    }
    achadosPendentes_.clear();
}

const QString &TDM_GerarArquivos::LinhaAtual()
{
    if (!linhaMontada_) {
        LinhaATUAL = camposLinha_.join(Barra);
        linhaMontada_ = true;
    }
    return LinhaATUAL;
}

void TDM_GerarArquivos::ReportaCaractereInvalido(const QString &linha, qsizetype posicao)
{
    // The file is written in the Windows code page; a character it does not have would
    // reach the court as "?", so it is reported instead of dropped in silence.
    AdicionaErro(0, QStringLiteral("CARACTERE INVÁLIDO"),
                 QStringLiteral("A LINHA TEM O CARACTERE \"%1\", QUE NÃO PODE SER GRAVADO NO ARQUIVO.")
                     .arg(linha.mid(posicao, linha[posicao].isHighSurrogate() ? 2 : 1)),
                 QStringLiteral("VALOR DO CAMPO: ") + linha, QStringLiteral("CORRIJA O CADASTRO DE ORIGEM DESTE VALOR."));
    STATUS_TXT = QStringLiteral("0");
}

void TDM_GerarArquivos::GravaLinha(const QString &linha)
{
    if (!ArqTXT)
        return;
    LinhaATUAL = linha;
    linhaMontada_ = true;
    bytesLinha_.resize(0);
    const qsizetype ruim = cp1252::encodeAppend(bytesLinha_, linha);
    if (ruim >= 0)
        ReportaCaractereInvalido(linha, ruim);
    EscreveBytes();
}

void TDM_GerarArquivos::EscreveBytes()
{
    contadorLinhas_.Conta(bytesLinha_.constData(), bytesLinha_.size());
    contadorLinhas_.Conta("\r\n", 2);
    bytesLinha_.append("\r\n", 2);
    // Gathered into blocks: the file appears under its name only when it is closed whole, so
    // nobody reads it line by line while it grows.
    ArqTXT->Grava(bytesLinha_);
    ++linhasArquivo_;
}

void TDM_GerarArquivos::ProximoRegistro()
{
    dm->cdsAux.Next();
    ++registrosLidos_;
    // The file's progress bar and the screen follow the records on a time rhythm, never once
    // per record: a bar moved per record repaints itself hundreds of times a file, and on a
    // large file that is what the run would spend its time on. A run that repaints at every
    // chance (RitmoRepintura 0, as gerasim lets its events through at every file) still moves
    // its bar on that rhythm.
    constexpr int kRitmoBarraParcial = 100;
    if (_AtualizaTela && (!barraParcial_.isValid() || barraParcial_.elapsed() >= std::max(RitmoRepintura, kRitmoBarraParcial))) {
        barraParcial_.start();
        Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, registrosLidos_);
        AtualizaTela();
    }
}

// ---------------------------------------------------------------------------------------------
// Findings
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::AdicionaErro(int seq, const QString &id, const QString &erro, const QString &corrigir,
                                     const QString &solucao)
{
    TipoERRO = QStringLiteral("ERRO");
    // The error page's file filter compares its entries with what the log keeps: both take the
    // same text, cut at the log's width.
    const QString tipo = (CodARQ + QStringLiteral(" - ") + DescrARQ).left(kTamanhoTipoLog);
    if (!ErrosTabelas.contains(tipo) && ErrosTabelas.size() < 500) {
        ErrosTabelas << tipo;
        Tela_("COMBO", "ADD", Tela.ComboXML, tipo);
    }
    if (TipoERRO == u"ERRO") {
        ++ErrosGeral;
        ++QtdErros;
        ComErros = true;
        Tela_("LABEL", "ATRIBUIR", Tela.LabContaErros,
              QString::number(QtdErros) + (QtdErros > 1 ? QStringLiteral(" Erros Encontrados.") : QStringLiteral(" Erro Encontrado.")));
    }
    CdsLOG.Append();
    CdsLOG.FieldByName(QStringLiteral("STATUS")).SetAsString(TipoERRO);
    CdsLOG.FieldByName(QStringLiteral("SEQ")).SetAsInteger(seq);
    CdsLOG.FieldByName(QStringLiteral("TIPO")).SetAsString(tipo);
    CdsLOG.FieldByName(QStringLiteral("ID")).SetAsString(id);
    CdsLOG.FieldByName(QStringLiteral("ERRO")).SetAsString(erro);
    CdsLOG.FieldByName(QStringLiteral("SOLUCAO")).SetAsString(solucao);
    CdsLOG.FieldByName(QStringLiteral("CORRIGIR")).SetAsString(corrigir);
    CdsLOG.FieldByName(QStringLiteral("LINHA")).SetAsString(LinhaAtual());
    CdsLOG.Post();
}

void TDM_GerarArquivos::ValidaTamanhoMinimo(int seq, const QString &id, const QString &valor, const QString &solucao)
{
    if (TiraEspacos(valor).size() >= 5)
        return;
    const QString corrigir = EstaVazio(valor) ? QStringLiteral("CAMPO COM TAMANHO INVÁLIDO")
                                              : QStringLiteral("CAMPO COM TAMANHO INVÁLIDO. VALOR DO CAMPO: \"") + valor +
                                                    QStringLiteral("\" ");
    AdicionaErro(seq, id, QStringLiteral("CONTEÚDO DO CAMPO ESTA MENOR QUE O TAMANHO MÍNIMO (5 CARACTER)."), corrigir, solucao);
    STATUS_TXT = QStringLiteral("0");
}

void TDM_GerarArquivos::ArquivoObrigatorioVazio(const QString &solucao)
{
    AdicionaErro(0, kArquivoObrigatorio, QStringLiteral("ARQUIVO OBRIGATÓRIO E NÃO ESTA PRESENTE NESTA GERAÇÃO."),
                 QStringLiteral("SEM REGISTRO"), solucao);
    STATUS_TXT = QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------
// Cover letter
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::AdicionaOficio(int ordem, const QString &obs, double valor)
{
    // Kept until the file is closed: a file that ends with no line is deleted and has no row.
    oficioPendente_.push_back({ordem, obs, valor});
}

void TDM_GerarArquivos::GravaOficio()
{
    for (const OficioPendente &o : oficioPendente_) {
        cdsOficio.Append();
        cdsOficio.FieldByName(QStringLiteral("CODIGO")).SetAsString(CodARQ);
        cdsOficio.FieldByName(QStringLiteral("ORDEM")).SetAsInteger(o.ordem);
        cdsOficio.FieldByName(QStringLiteral("TIPO")).SetAsString(Direita(NomeARQ, 3));
        cdsOficio.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(NomeARQ);
        cdsOficio.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(DescrARQ);
        // The lines written, which is what the court counts in the file.
        cdsOficio.FieldByName(QStringLiteral("LINHAS")).SetAsInteger(linhasArquivo_);
        cdsOficio.FieldByName(QStringLiteral("VALOR")).SetAsFloat(o.valor);
        cdsOficio.FieldByName(QStringLiteral("OBS")).SetAsString(o.obs);
        cdsOficio.Post();
    }
    oficioPendente_.clear();
    // Saved once when the run ends (GravaOficioXML), however it ends: nothing reads the file
    // while the run goes on.
    oficioPorGravar_ = true;
}

void TDM_GerarArquivos::GravaOficioXML()
{
    if (!oficioPorGravar_)
        return;
    oficioPorGravar_ = false;
    cdsOficio.SaveToFile(CaminhoXML(QStringLiteral("DOC_OFICIO.XML")));
}

// ---------------------------------------------------------------------------------------------
// Closing the file and the file list
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::ProtegeArquivo(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (...) {
        AbandonaArquivo(std::current_exception());
        throw;
    }
}

void TDM_GerarArquivos::AbandonaArquivo(std::exception_ptr motivo)
{
    if (!ArqTXT)
        return;
    const QString caminho = ArqTXT->Caminho();
    ArqTXT->Descarta();
    ArqTXT.reset();
    QString causa;
    try {
        std::rethrow_exception(motivo);
    } catch (const ErroArquivo &e) {
        causa = e.Causa();
    } catch (const EAbort &) {
        causa = QStringLiteral("a geração foi interrompida");
    } catch (...) {
        causa = QStringLiteral("a geração foi interrompida por um erro");
    }
    // The file's row stays "Sendo Preenchido": the run ends here, and the finding says why the
    // file is missing.
    AchadoArquivoNaoGravado(caminho, causa);
    STATUS_TXT = QStringLiteral("0");
}

void TDM_GerarArquivos::AchadoArquivoNaoGravado(const QString &caminho, const QString &causa)
{
    AdicionaErro(0, QStringLiteral("GRAVAÇÃO DO ARQUIVO"),
                 QStringLiteral("O ARQUIVO %1 NÃO FOI GRAVADO: %2.").arg(NomeARQ, causa.toUpper()),
                 QDir::toNativeSeparators(caminho),
                 QStringLiteral("O ARQUIVO INCOMPLETO FOI APAGADO. CORRIJA A CAUSA E GERE OS ARQUIVOS NOVAMENTE."));
    Tela_("PAGE", "MOSTRA_TAB", Tela.TabErros, true);
    Tela_("BOTAO", "EXIBE", Tela.BtnVisualizar, true);
}

void TDM_GerarArquivos::NomeiaArquivosConcluidos()
{
    if (porNomear_.empty())
        return;
    // Taken out first: whatever happens below, no file is named twice.
    std::vector<ArquivoConcluido> lote = std::move(porNomear_);
    porNomear_.clear();
    std::vector<ArquivoInteiro *> arquivos;
    for (const ArquivoConcluido &c : lote)
        arquivos.push_back(c.arquivo.get());
    const std::vector<ErroArquivo> erros = ArquivoInteiro::NomeiaJuntos(arquivos);
    if (erros.empty())
        return;
    // Each file that did not reach the disk is told as the file it is, though the run has gone
    // past it: its row says it has an error and no line, and it leaves the cover letter.
    const QString cod = CodARQ, descr = DescrARQ, nome = NomeARQ;
    for (const ErroArquivo &e : erros) {
        const auto c = std::find_if(lote.begin(), lote.end(), [&](const ArquivoConcluido &a) { return a.arquivo->Caminho() == e.Caminho(); });
        if (c == lote.end())
            continue;
        CodARQ = c->codigo;
        DescrARQ = c->descricao;
        NomeARQ = c->nome;
        LinhaATUAL.clear();
        linhaMontada_ = true;
        AchadoArquivoNaoGravado(e.Caminho(), e.Causa());
        for (CdsLista.First(); !CdsLista.Eof(); CdsLista.Next()) {
            if (CdsLista.FieldByName(QStringLiteral("NOME")).AsString() != NomeARQ)
                continue;
            CdsLista.Edit();
            CdsLista.FieldByName(QStringLiteral("STATUS")).SetAsInteger(0);
            CdsLista.FieldByName(QStringLiteral("LINHAS")).SetAsInteger(0);
            CdsLista.FieldByName(QStringLiteral("TAMANHO")).SetAsString(QStringLiteral("0"));
            CdsLista.Post();
        }
        for (cdsOficio.First(); !cdsOficio.Eof();) {
            if (cdsOficio.FieldByName(QStringLiteral("ARQUIVO")).AsString() == NomeARQ)
                cdsOficio.Delete();
            else
                cdsOficio.Next();
        }
        LayoutsEscritos.remove(CodARQ);
        arquivosDaExecucao_.remove(NomeARQ);
    }
    CodARQ = cod;
    DescrARQ = descr;
    NomeARQ = nome;
}

void TDM_GerarArquivos::FechaArquivo()
{
    if (registrosLidos_ > 0)
        Tela_("BARRA", "ATRIB_PARCIAL", Tela.ProgParcial, registrosLidos_);
    registrosLidos_ = 0;
    Tela_("BARRA", "INC", Tela.ProgTotal);
    AtualizaTela();
    if (ArqTXT) {
        // A file without information never takes its name.
        if (STATUS_TXT == u"3") {
            ArqTXT->Descarta();
        } else {
            // Named with the run's other files when the run ends: one wait for the disk for
            // them all.
            ArqTXT->Conclui();
            arquivosDaExecucao_.insert(NomeARQ);
            linhasContadasDe_ = NomeARQ;
            tamanhoConcluido_ = ArqTXT->Tamanho();
            porNomear_.push_back({std::move(ArqTXT), NomeARQ, CodARQ, DescrARQ});
        }
        ArqTXT.reset();
    }
    AtualizaListaArquivos();
    ProcessaMensagensNoRitmo();
    if (_Parar) {
        AtualizaTelaAgora();
        MensagemOk(QStringLiteral("Operação Cancelada. Verifique os Erros ocorridos."), TipoMensagem::Advertencia);
        Tela_("PAGE", "MOSTRA_TAB", Tela.TabErros, true);
        Tela_("BOTAO", "EXIBE", Tela.BtnVisualizar, true);
        Tela_("PAGE", "MUDA_TAB", Tela.PgGeral, 2);
        Abort();
    }
}

void TDM_GerarArquivos::SubstituiLinhaLista(int status)
{
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (CdsLista.First(); !CdsLista.Eof(); CdsLista.Next()) {
        if (CdsLista.FieldByName(QStringLiteral("NOME")).AsString() == NomeARQ &&
            CdsLista.FieldByName(QStringLiteral("DATA")).AsString() == hoje &&
            CdsLista.FieldByName(QStringLiteral("STATUS")).AsInteger() != status) {
            CdsLista.Delete();
            break;
        }
    }
}

void TDM_GerarArquivos::AcrescentaLinhaLista(int status, int linhas, const QString &tamanho)
{
    const QString caminho = _PathMES + NomeARQ;
    CdsLista.Append();
    CdsLista.FieldByName(QStringLiteral("STATUS")).SetAsInteger(status);
    CdsLista.FieldByName(QStringLiteral("NOME")).SetAsString(NomeARQ);
    CdsLista.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(CodARQ + QStringLiteral("-") + DescrARQ);
    CdsLista.FieldByName(QStringLiteral("LINHAS")).SetAsInteger(linhas);
    CdsLista.FieldByName(QStringLiteral("DATA")).SetAsString(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    CdsLista.FieldByName(QStringLiteral("TAMANHO")).SetAsString(tamanho);
    CdsLista.FieldByName(QStringLiteral("SALVOEM")).SetAsString(QDir::toNativeSeparators(caminho));
    CdsLista.Post();
}

void TDM_GerarArquivos::AtualizaListaArquivos()
{
    const QString caminho = _PathMES + NomeARQ;
    auto semInformacao = [&] {
        QFile::remove(caminho);
        SubstituiLinhaLista(3);
        AcrescentaLinhaLista(3, 0, QStringLiteral("0"));
        oficioPendente_.clear();
    };
    if (STATUS_TXT == u"2") {
        AcrescentaLinhaLista(2, 0, QStringLiteral("0"));
        ProcessaMensagensNoRitmo();
    } else if (STATUS_TXT == u"3") {
        semInformacao();
    } else {
        const bool concluido = linhasContadasDe_ == NomeARQ;
        int linhas = concluido ? contadorLinhas_.Total() : ContaLinhasArquivo(caminho);
        SubstituiLinhaLista(1);
        if (STATUS_TXT == u"0" && linhas < 1)
            linhas = 1;  // a mandatory file kept empty counts as one line
        if (linhas < 1) {
            semInformacao();
        } else {
            // The file this run closed takes its name at the end of the run: its size is the
            // one written.
            const QFileInfo info(caminho);
            const QString tamanho = concluido      ? tamanhoKb(tamanhoConcluido_)
                                    : info.exists() ? tamanhoKb(info.size())
                                                    : QStringLiteral("1 Kb");
            AcrescentaLinhaLista(STATUS_TXT.toInt(), linhas, tamanho);
            if (linhasArquivo_ > 0) {
                // Only a file with lines counts as exported and goes on the cover letter.
                ARQUIVOEXPORTAR = true;
                LayoutsEscritos.insert(CodARQ);
                GravaOficio();
            }
        }
    }
    AtualizaTela();
}

// ---------------------------------------------------------------------------------------------
// Look-ups of the writers
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::CarregaGestor(const QString &codLo)
{
    // The writers ask once per record, mostly for the same few units: each unit is read once
    // per run (the register does not change while a run writes).
    if (const auto it = gestoresDaExecucao_.constFind(codLo); it != gestoresDaExecucao_.constEnd()) {
        VarCPF = it->cpf;
        VarNOME = it->nome;
        VarINGRESSO = it->ingresso;
        VarVINCULO = it->vinculo;
        VarNOMEACAO = it->nomeacao;
        return;
    }
    LeGestor(codLo);
    gestoresDaExecucao_.insert(codLo, {VarCPF, VarNOME, VarINGRESSO, VarVINCULO, VarNOMEACAO});
}

void TDM_GerarArquivos::LeGestor(const QString &codLo)
{
    dm->cdsGestor.Close();
    dm->cdsGestor.Params().ParamByName(QStringLiteral("TIPO")).setValue(codLo);
    dm->cdsGestor.Open();
    if (dm->cdsGestor.IsEmpty()) {
        VarCPF.clear();
        VarNOME.clear();
        VarINGRESSO.clear();
        VarVINCULO.clear();
        VarNOMEACAO.clear();
        return;
    }
    dm->cdsGestor.First();
    VarCPF = dm->cdsGestor.FieldByName(QStringLiteral("CPF")).AsString();
    VarNOME = dm->cdsGestor.FieldByName(QStringLiteral("NOME")).AsString();
    VarINGRESSO = dm->cdsGestor.FieldByName(QStringLiteral("INGRESSO")).AsString();
    VarVINCULO = dm->cdsGestor.FieldByName(QStringLiteral("VINCULO")).AsString();
    VarNOMEACAO = dm->cdsGestor.FieldByName(QStringLiteral("NOMEACAO")).AsString();
}

QString TDM_GerarArquivos::DescricaoContaExtra(const QString &conta, const QString &descricaoPadrao)
{
    static const QStringList descricoes = {
        QStringLiteral("Salario Familia"),      QStringLiteral("Salario Maternidade"),
        QStringLiteral("Contribuição Previdenciaria - Regime Proprio"), QStringLiteral("Contribuicao Previdenciaria - INSS"),
        QStringLiteral("PASEP"),                QStringLiteral("ISS"),
        QStringLiteral("IRRF"),                 QStringLiteral("ARO"),
    };
    const QString resp = _ComboResponsavel.left(2);
    QChar prefixo;
    if (resp == u"PR") {
        prefixo = QLatin1Char('1');
        if (conta == u"199999999")
            return QStringLiteral("Repasse do Duodecimo da Camara");
    } else if (resp == u"CA") {
        prefixo = QLatin1Char('2');
    } else {
        return descricaoPadrao;
    }
    for (int i = 0; i < descricoes.size(); ++i)
        if (conta == prefixo + QStringLiteral("000") + QString::number(i + 1) + QStringLiteral("0000"))
            return descricoes[i];
    if (conta.startsWith(prefixo + QStringLiteral("0002")))
        return QStringLiteral("Restos a Pagar ") + conta.mid(5, 4);
    return descricaoPadrao;
}
