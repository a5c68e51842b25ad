#include "uDM_Gestores.h"

#include "Abort.h"
#include "ArquivoInteiro.h"
#include "BaseDados.h"
#include "Cp1252.h"
#include "Messenger.h"
#include "Transacao.h"
#include "funcoes.h"
#include "uAppException.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString kSqlLista = QStringLiteral("SELECT G.CODIGO, G.NOME, G.DT_INICIO, G.DT_FIM, G.TIPO, G.CODLO\n"
                                         "FROM PRALM_GEST G\n"
                                         "ORDER BY G.NOME");

const QString kSqlGestor = QStringLiteral("SELECT G.*, T.NOME AS UNIDADE\n"
                                          "FROM PRALM_GEST G\n"
                                          "LEFT JOIN TABUNIDADE T ON T.CODLO = G.CODLO\n"
                                          "WHERE CODIGO =:CODIGO");

const QString kSqlValidaUnidade =
    QStringLiteral(" SELECT    DISTINCT    U.PODER, U.ORGAO, U.UNIDADE, U.NOME, U.CODLO "
                   " FROM TABUNIDADE U "
                   " INNER JOIN DESDIS D ON D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE "
                   " WHERE D.EXTRA = 'N' "
                   "   AND U.CODLO = :CODLO");

// The court codes of the file are numbers: "1" names the unit whose code is stored as "001"
// as well. A code column that does not hold a number matches nothing (and breaks nothing).
QString CodigoNumerico(const QString &coluna)
{
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]{1,18}' THEN CAST(TRIM(%1) AS BIGINT) END").arg(coluna);
}

const QString kSqlUnidadeTce = QStringLiteral(" SELECT U.CODLO, U.NOME "
                                              " FROM TABUNIDADE U "
                                              " INNER JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = U.ORGAO "
                                              " INNER JOIN TABPODER P ON P.PODER = U.PODER "
                                              " WHERE %1 = :UG "
                                              "   AND %2 = :PODER "
                                              "   AND %3 = :ORGAO")
                                   .arg(CodigoNumerico(QStringLiteral("U.CODTCE")), CodigoNumerico(QStringLiteral("P.CODTCE")),
                                        CodigoNumerico(QStringLiteral("O.CODTCE")));

constexpr int kCamposImportacao = 16;

bool EhNumero(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    return digitos.match(texto).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------------------------------

// Lines of the file (CR LF, LF or CR), without the blank ones that end it.
QStringList LinhasDoArquivo(const QByteArray &bytes)
{
    QString texto = cp1252::decode(bytes);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

QStringList SeparaCamposImportacao(const QString &linha, AspasForaDoLugar *aspas)
{
    // Blanks are the control characters and the space; a NUL ends the line.
    auto branco = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    const qsizetype n = linha.indexOf(QChar(0)) >= 0 ? linha.indexOf(QChar(0)) : linha.size();
    QStringList campos;
    qsizetype p = 0;
    while (p < n && branco(linha.at(p)))
        ++p;
    while (p < n) {
        QString campo;
        if (linha.at(p) == QLatin1Char('"')) {
            const qsizetype abre = p++;
            bool fechada = false;
            while (p < n) {
                if (linha.at(p) == QLatin1Char('"')) {
                    ++p;
                    if (p >= n || linha.at(p) != QLatin1Char('"')) {
                        fechada = true;
                        break;
                    }
                }
                campo += linha.at(p++);
            }
            if (aspas && aspas->campo == 0 && (!fechada || (p < n && !branco(linha.at(p)) && linha.at(p) != QLatin1Char(',')))) {
                aspas->campo = int(campos.size()) + 1;
                aspas->fechada = fechada;
                aspas->trecho = linha.mid(abre + 1, fechada ? p - abre + 20 : -1);
            }
        } else {
            const qsizetype inicio = p;
            while (p < n && !branco(linha.at(p)) && linha.at(p) != QLatin1Char(','))
                ++p;
            campo = linha.mid(inicio, p - inicio);
        }
        campos << campo;
        while (p < n && branco(linha.at(p)))
            ++p;
        if (p < n && linha.at(p) == QLatin1Char(',')) {
            if (p + 1 >= n)
                campos << QString();  // a last comma opens an empty last field
            do {
                ++p;
            } while (p < n && branco(linha.at(p)));
        }
    }
    return campos;
}

// ---------------------------------------------------------------------------------------
// TDM_Gestores

TDM_Gestores::TDM_Gestores(QObject *dono)
    : TDM_Cadastro(dono), dspLista(dm->Conexao), dspGestor(dm->Conexao), qrAux(dm->Conexao)
{
    dspLista.SetReadOnly(true);
    cdsLista.SetProvider(&dspLista);
    cdsLista.SetCommandText(kSqlLista);
    dsLista.SetDataSet(&cdsLista);
    DefineLista(cdsLista, [this](const QString &texto) {
        AcaoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUIR"), Tela.pnMsg, texto);
    });

    dspGestor.SetUpdateTableName(QStringLiteral("PRALM_GEST"));
    dspGestor.SetExcludedFields({QStringLiteral("UNIDADE")});
    cdsGestor.SetProvider(&dspGestor);
    cdsGestor.SetCommandText(kSqlGestor);
    dsGestor.SetDataSet(&cdsGestor);
    DefineEdicao(cdsGestor, QStringLiteral("CODIGO"));
    // A manager typed in starts at code 0 and the save gives it the next free code, so that two
    // typed one after the other never collide; imported managers take their line numbers.
    DefineCodigoNovo(QStringLiteral("PRALM_GEST"));
    cdsGestor.OnNewRecord = [](ClientDataSet &ds) { ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(0); };

    cdsGestor.Open();
    cdsLista.Open();
}

TDM_Gestores::~TDM_Gestores()
{
    cdsGestor.Close();
    cdsLista.Close();
}

void TDM_Gestores::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                            QVariant *resultado)
{
    Q_UNUSED(resultado);
    AcaoTelaFocoCliqueLegenda(tipo, acao, controle, valor);
}

void TDM_Gestores::_AbreGestor(const QVariant &codigo)
{
    cdsGestor.Close();
    cdsGestor.Params().ParamByName(QStringLiteral("CODIGO")).setValue(codigo);
    cdsGestor.Open();
}

void TDM_Gestores::_Inserir()
{
    InsereRegistro({QStringLiteral("CODIGO")});
    AcaoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), Tela.EdUnidGestora);
}

bool TDM_Gestores::_Alterar()
{
    return AlteraRegistro();
}

void TDM_Gestores::_Excluir()
{
    if (ExcluiRegistro())
        AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), Tela.BitOk);
}

void TDM_Gestores::_Gravar()
{
    GravacaoConfirmada();
}

void TDM_Gestores::_Cancelar()
{
    CancelaAlteracoes();
}

void TDM_Gestores::_Pesquisar(const QString &Filtro, int Opcao)
{
    if (Filtro.isEmpty()) {
        MensagemOk(QStringLiteral("Atenção! Informe o filtro da pesquisa!"));
        Abort();
    }
    // The filter is a bound value: a name with an apostrophe is searched as typed.
    QString condicao;
    QVariant valor;
    if (Opcao == 1) {
        condicao = QStringLiteral(" WHERE G.NOME LIKE :FILTRO");
        valor = QLatin1Char('%') + Filtro + QLatin1Char('%');
    } else if (Opcao == 0) {
        condicao = QStringLiteral(" WHERE G.CODIGO = :FILTRO");
        valor = Filtro.trimmed();
    }
    cdsLista.Close();
    cdsLista.SetCommandText(QStringLiteral(" SELECT G.CODIGO, G.NOME, G.DT_INICIO, G.DT_FIM, G.TIPO, G.CODLO "
                                           " FROM PRALM_GEST G ")
                            + condicao + QStringLiteral(" ORDER BY G.NOME"));
    if (!condicao.isEmpty())
        cdsLista.Params().ParamByName(QStringLiteral("FILTRO")).setValue(valor);
    cdsLista.Open();
}

void TDM_Gestores::_DefineUnidade(const QVariant &codlo, const QVariant &nome)
{
    if (cdsGestor.State() == DataSetState::Browse)
        cdsGestor.Edit();
    cdsGestor.FieldByName(QStringLiteral("UNIDADE")).SetValue(nome);
    cdsGestor.FieldByName(QStringLiteral("CODLO")).SetValue(codlo);
}

bool TDM_Gestores::_ValidaUnidGestora(const QString &Valor)
{
    qrAux.SetSQL(kSqlValidaUnidade);
    qrAux.Params().ParamByName(QStringLiteral("CODLO")).setValue(Valor);
    qrAux.Open();
    const bool achou = !qrAux.IsEmpty();
    const QVariant nome = achou ? qrAux.FieldByName(QStringLiteral("NOME")).Value() : QVariant();
    const QVariant codlo = achou ? qrAux.FieldByName(QStringLiteral("CODLO")).Value() : QVariant();
    qrAux.Close();
    _DefineUnidade(codlo, nome);
    if (!achou)
        MensagemOk(QStringLiteral("Código Não Localizado..."));
    return achou;
}

QVariant TDM_Gestores::unidadePorCodigosTce(const QString &ug, const QString &orgao, const QString &unidade)
{
    qrAux.SetSQL(kSqlUnidadeTce);
    qrAux.Params().ParamByName(QStringLiteral("UG")).setValue(ug.toLongLong());
    qrAux.Params().ParamByName(QStringLiteral("PODER")).setValue(orgao.toLongLong());
    qrAux.Params().ParamByName(QStringLiteral("ORGAO")).setValue(unidade.toLongLong());
    qrAux.Open();
    QVariant codlo;
    if (!qrAux.IsEmpty()) {
        qrAux.First();
        const QString texto = qrAux.FieldByName(QStringLiteral("CODLO")).AsString();
        if (!texto.isEmpty())
            codlo = texto;
    }
    qrAux.Close();
    return codlo;
}

// Reads one line into a new record and posts it. Returns why the line cannot be imported, or
// an empty text once the record is posted.
QString TDM_Gestores::importaLinha(const QStringList &campos, int linha)
{
    if (campos.size() < kCamposImportacao)
        return QStringLiteral("a linha tem %1 campos e são esperados %2").arg(campos.size()).arg(kCamposImportacao);
    auto campo = [&](int n) { return campos.at(n - 1).trimmed(); };  // counted from 1

    // The file's codes of the managing unit (4), its organ (5) and its budget unit (6).
    const struct {
        int numero;
        const char *nome;
    } codigos[] = {{4, "da unidade gestora"}, {5, "do órgão"}, {6, "da unidade orçamentária"}};
    for (const auto &c : codigos) {
        if (!EhNumero(campo(c.numero)))
            return QStringLiteral("o código %1 (campo %2) não é um número: %3")
                .arg(QString::fromUtf8(c.nome), QString::number(c.numero), ValorNaMensagem(campo(c.numero)));
    }
    QDate inicio;
    const QString data = campo(11);
    if (data.size() == 8) {
        bool ok = EhNumero(data);
        if (ok)
            inicio = QDate(data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt());
        if (!ok || !inicio.isValid())
            return QStringLiteral("a data de início %1 (campo 11) não é uma data válida").arg(ValorNaMensagem(data));
    }
    // The texts, with the columns they go to: one longer than its column is refused rather
    // than cut (a cut CPF or office code would be stored as another one).
    const struct {
        int numero;
        const char *coluna;
    } textos[] = {{7, "CPF"}, {8, "INGRESSO"}, {9, "VINCULO"}, {10, "NOMEACAO"}, {13, "NOME"}, {15, "CARGO"}, {16, "TIPO"}};
    for (const auto &t : textos) {
        const int limite = cdsGestor.FieldByName(QString::fromLatin1(t.coluna)).Size();
        const qsizetype tamanho = campo(t.numero).size();
        if (limite > 0 && tamanho > limite)
            return QStringLiteral("o campo %1 (campo %2) tem %3 caracteres e o limite é %4: %5")
                .arg(QString::fromLatin1(t.coluna))
                .arg(t.numero)
                .arg(tamanho)
                .arg(limite)
                .arg(ValorNaMensagem(campo(t.numero)));
    }
    const QVariant codlo = unidadePorCodigosTce(campo(4), campo(5), campo(6));

    cdsGestor.Append();
    try {
        cdsGestor.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(linha);
        if (codlo.isValid())
            cdsGestor.FieldByName(QStringLiteral("CODLO")).SetValue(codlo);
        // The file's field 10 is the official act's number; it is kept as the appointment.
        // Its field 16 is "1" for an expense authoriser and "0" for the other roles.
        for (const auto &t : textos)
            cdsGestor.FieldByName(QString::fromLatin1(t.coluna)).SetAsString(campo(t.numero));
        if (inicio.isValid())
            cdsGestor.FieldByName(QStringLiteral("DT_INICIO")).SetAsDate(inicio);
        cdsGestor.Post();
    } catch (...) {
        cdsGestor.Cancel();
        throw;
    }
    return QString();
}

void TDM_Gestores::_Importar(const QString &Arquivo)
{
    if (Arquivo.trimmed().isEmpty() || ArquivoInteiro::NadaParaLer(Arquivo))
        return;
    // Never read through a link nor waited on at a fifo: the folder may be one others write.
    QByteArray bytes;
    QString recusa;
    try {
        bytes = ArquivoInteiro::LeArquivoComum(Arquivo).value_or(QByteArray());
    } catch (const ErroArquivo &e) {
        recusa = QString::fromUtf8(e.what());
    }

    _AbreGestor(-1);
    auto falha = [this](const QString &detalhe) {
        cdsGestor.Cancel();
        cdsGestor.CancelUpdates();
        MensagemOk(QStringLiteral("Erro ao importar arquivo.\r\r") + detalhe + QStringLiteral("\r\rNenhum gestor foi gravado."));
        Abort();
    };
    if (!recusa.isEmpty())
        falha(recusa);
    // Read in another code page the names would be stored garbled ("SÃƒO JOÃƒO").
    qsizetype onde = -1;
    switch (cp1252::checkText(bytes, &onde)) {
    case cp1252::TextCheck::Utf8:
        falha(QStringLiteral("O arquivo está gravado em UTF-8 e a importação lê texto Windows-1252 (ANSI). "
                             "Grave-o como ANSI e importe de novo."));
        break;
    case cp1252::TextCheck::Undefined:
        falha(QStringLiteral("Linha %1: o arquivo não é texto Windows-1252 (ANSI): o byte %2 não é um caractere.")
                  .arg(LinhasDoArquivo(bytes.left(onde + 1)).size())
                  .arg(QStringLiteral("0x") + QString::number(uchar(bytes.at(onde)), 16).toUpper()));
        break;
    case cp1252::TextCheck::Ok:
        break;
    }
    const QStringList linhas = LinhasDoArquivo(bytes);

    {
        cdsGestor.DisableControls();
        struct Reativa {
            ClientDataSet &ds;
            ~Reativa() { ds.EnableControls(); }
        } reativa{cdsGestor};
        for (int i = 0; i < linhas.size(); ++i) {
            const int numero = i + 1;
            QString motivo;
            try {
                motivo = importaLinha(SeparaCamposImportacao(linhas.at(i)), numero);
            } catch (const EAbort &) {
                motivo = QStringLiteral("o registro foi recusado");
            } catch (const std::exception &e) {
                motivo = MensagemExcecao(e);
            }
            if (!motivo.isEmpty())
                falha(QStringLiteral("Linha %1: %2.").arg(numero).arg(motivo));
        }
    }

    try {
        ControlaTransacao(QStringLiteral("BEGIN"));
        if (AplicaPendentes() > 0) {
            FechaTransacao();
            const FalhaGravacao primeira = FalhasGravacao().front();
            const int outras = int(FalhasGravacao().size()) - 1;
            QString detalhe = QStringLiteral("Linha %1: ").arg(primeira.chave.toInt());
            detalhe += primeira.ChaveDuplicada()
                ? QStringLiteral("o código %1 já está cadastrado.").arg(primeira.chave.toInt())
                : primeira.mensagem;
            if (outras > 0)
                detalhe += QStringLiteral("\rOutras %1 linhas também foram recusadas.").arg(outras);
            falha(detalhe);
        }
        ControlaTransacao(QStringLiteral("COMMIT"));
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        FechaTransacao();
        falha(MensagemExcecao(e));
    }
    ReabreLista();
    MensagemOk(QStringLiteral("O Arquivo foi Importado com Sucesso!"));
}
