#include "ImportacaoFolha.h"

#include "ArquivoInteiro.h"
#include "Cp1252.h"
#include "FbDatabase.h"
#include "Messenger.h"
#include "uAppException.h"
#include "uDM_Gestores.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

QStringList Colunas(const char *nomes) { return QString::fromLatin1(nomes).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Why a file cannot be stored; the message names the file and the line.
struct FalhaArquivo {
    QString motivo;
};

// The width in characters of the table's text columns, by column name: a longer value is
// refused with its field and limit rather than with the engine's "string right truncation".
QHash<QString, int> LimitesDasColunas(fb::Transaction &tx, const QString &tabela)
{
    fb::Statement st(tx, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$CHARACTER_LENGTH AS LIMITE "
                                        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                        "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$FIELD_TYPE IN (14, 37) "
                                        "ORDER BY RF.RDB$FIELD_POSITION"));
    st.setParam(QStringLiteral("TABELA"), tabela);
    st.execute();
    QHash<QString, int> limites;
    while (st.next())
        limites.insert(st.value(0).toString(), st.value(1).toInt());
    st.close();
    return limites;
}

// A quote that breaks a line moves every field after it: the message names that field rather
// than what the moved fields would seem to say (another month, a field too long).
QString MotivoAspas(const AspasForaDoLugar &aspas, const ArquivoFolha &def)
{
    const QString campo = QStringLiteral("o campo %1 (campo %2)").arg(def.colunas.at(aspas.campo - 1)).arg(aspas.campo);
    if (!aspas.fechada)
        return campo + QStringLiteral(" abre aspas (\") que não se fecham até o fim da linha: ") + ValorNaMensagem(aspas.trecho);
    return campo + QStringLiteral(" tem aspas (\") no meio do texto, que o partem em outros campos: ") + ValorNaMensagem(aspas.trecho)
         + QStringLiteral("; dentro de um campo entre aspas, cada aspa do texto se escreve dobrada (\"\")");
}

}  // namespace

const std::vector<ArquivoFolha> &ArquivosFolha()
{
    static const QStringList itens = Colunas(
        "TPDOCUMENT CDPRALM CDITEMREMU TPITEMREMU DEITEMREMU TIPOAMPARO NUMEAMPARO DATAAMPARO DTPBAMPARO NUDECRETO DTDECRETO DTPBDECRET "
        "CLASSIITEM DTREFEDOCU");
    static const std::vector<ArquivoFolha> arquivos = {
        {QStringLiteral("AP"), QStringLiteral("SIM951"), QStringLiteral("Agentes Públicos Municipais  (951)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME TPEXPENOME DTEXPENOME "
                 "TIPOAMPARO NUMEAMPARO DATAAMPARO DTPBAMPARO DTPOSSE MATRMUNICI SITUAFUNCI REGIMEJURI REGIMEPREV CODCBO CDCARGAGEN "
                 "CARHORSEMA TPPISPASEP CDPISPASEP NUIDENTAGE SGORGEXAGE TITELEIAGE STCIVILAGE GRINSTRAGE SEXOAGENTE NOMEAGENTE NOMEMAE "
                 "NOMEPAI ENDEREAGEN FONEAGENTE DTNASCAGEN NUDEPENDEN DTREFEDOCU"),
         35},
        {QStringLiteral("DS"), QStringLiteral("SIM952"), QStringLiteral("Desligamento de Agentes Públicos (952)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME NUEXPEDESL TPDESLIGA "
                 "TPEXPEDESL DTEXPEDESL DTPBEXDESL CDCPFPENSI NOMEPENSIO ENDEREPENS FONEPENSIO DTREFEDOCU")},
        {QStringLiteral("RA"), QStringLiteral("SIM953"), QStringLiteral("Reingressos de Agentes Públicos (953)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME NUEXPEDESL NUEXPEREIN "
                 "TPREINGRES TPEXPEREIN DTEXPEREIN DTPBEXREIN TIPOAMPARO NUMEAMPARO DATAAMPARO DTPBAMPARO DTREFEDOCU")},
        {QStringLiteral("IR"), QStringLiteral("SIM954"), QStringLiteral("Itens Remuneratórios (954)"), itens},
        {QStringLiteral("ER"), QStringLiteral("SIM955"), QStringLiteral("Extinção de Itens Remuneratórios (955)"), itens},
        {QStringLiteral("CR"), QStringLiteral("SIM956"), QStringLiteral("Concessão de Itens Remuneratórios a Agentes Públicos (956)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME CDITEMREMU NUEXPECONS "
                 "TPEXPECONS DTEXPECONS DTPBEXCONS DTREFEDOCU")},
        {QStringLiteral("SR"), QStringLiteral("SIM957"), QStringLiteral("Suspensão de Itens Remuneratórios de Agentes Públicos (957)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME CDITEMREMU NUEXPESUSP "
                 "TPEXPESUSP DTEXPESUSP DTPBEXSUSP DTREFEDOCU")},
        {QStringLiteral("FP"), QStringLiteral("SIM958"), QStringLiteral("Folhas de Pagamento (958)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE DTCOMPFPAG TPFOPAGAME DTEMISFPAG DTREFEDOCU TTPROVORCA TTDEDUCOES "
                 "TTPROVEXTR VAL_BCALC_RPPS VAL_CONSIG_RPPS VAL_PATRON_RPPS PER_BENEF_RPPS PER_PATRON_RPPS")},
        {QStringLiteral("AF"), QStringLiteral("SIM959"), QStringLiteral("Agentes Públicos da Folha (959)"),
         Colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE DTCOMPFPAG TPFOPAGAME DTEMISFPAG CDCPFAGENT FRMINGRESS TIPOVINCUL "
                 "NUEXPENOME CDITEMREMU VLITEMREMU CLASSIITEM DTREFEDOCU CARGA_HORARIA")},
    };
    return arquivos;
}

QStringList ItensMesFolha()
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList itens;
    for (int i = 0; i < 12; ++i)
        itens << QStringLiteral("%1 - %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(nomes[i]));
    return itens;
}

QString ReferenciaFolha(int ano, int mes) { return QStringLiteral("%1%2").arg(ano).arg(mes, 2, 10, QLatin1Char('0')); }

QString NomeArquivoFolha(const QString &pasta, const QString &prefixo, int ano, int mes)
{
    // A folder typed without its final separator still names the folder the files are in. The
    // name is the folder's as given (one may end in a blank); the screen trims what was typed.
    return QDir(pasta).filePath(prefixo + ReferenciaFolha(ano, mes) + QStringLiteral(".CPF"));
}

QString LimpaCampoFolha(const QString &campo)
{
    // The payroll system's files have always been read this way ("Rua A, 10" is stored as
    // "Rua A 10"); the writers and the court's checks expect it.
    QString valor = campo;
    const qsizetype virgula = valor.indexOf(QLatin1Char(','));
    if (virgula >= 0)
        valor.remove(virgula, 1);
    return valor.trimmed();
}

// ---------------------------------------------------------------------------------------

TImportacaoFolha::TImportacaoFolha(fb::Connection &conexao, int Ano, int Mes, bool ExcluirImportados)
    : conexao_(conexao), ano_(Ano), mes_(Mes), excluir_(ExcluirImportados)
{
}

ResultadoArquivoFolha TImportacaoFolha::ImportaArquivo(size_t indice, const QString &pasta)
{
    const ArquivoFolha &def = ArquivosFolha().at(indice);
    ResultadoArquivoFolha r;
    r.arquivo = NomeArquivoFolha(pasta, def.prefixo, ano_, mes_);

    const QString referencia = ReferenciaFolha(ano_, mes_);
    int linha = 0;
    try {
        // The folder is often one other users write too: a link there is never followed (its
        // target's lines would go to the database for all to read), nor a fifo waited on.
        const std::optional<QByteArray> lido = ArquivoInteiro::LeArquivoComum(r.arquivo);
        if (!lido)
            return r;
        const QByteArray &bytes = *lido;
        // Read in another code page the names would be stored garbled.
        qsizetype onde = -1;
        const QString naoTexto = cp1252::whyNotText(bytes, &onde);
        if (!naoTexto.isEmpty()) {
            if (onde >= 0)
                linha = int(LinhasDoArquivo(bytes.left(onde + 1)).size());
            throw FalhaArquivo{naoTexto};
        }
        QStringList linhas = LinhasDoArquivo(bytes);
        // A file without a record is a month with nothing to report (no dismissals, say): it
        // replaces the month's rows like any other file, with none.
        if (std::all_of(linhas.begin(), linhas.end(), [](const QString &l) { return l.trimmed().isEmpty(); }))
            linhas.clear();

        if (!conexao_.connected())
            conexao_.open();
        // Two stations importing one month at once would each delete the rows the other is
        // replacing, or, on a month not yet imported, store it twice: the table takes this
        // import's writes alone, and an import that finds it taken is refused at once.
        fb::Transaction tx(conexao_, fb::Isolation::ReadCommitted, fb::Access::ReadWrite, false);
        tx.reserveForWriting({def.tabela}, false);
        tx.start();
        const QHash<QString, int> limites = LimitesDasColunas(tx, def.tabela);
        const qsizetype campoReferencia = def.colunas.indexOf(QStringLiteral("DTREFEDOCU"));
        bool existe = false;
        {
            fb::Statement st(tx, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE DTREFEDOCU = :REF").arg(def.tabela));
            st.setParam(QStringLiteral("REF"), referencia);
            st.execute();
            existe = st.next();
            st.close();
        }
        if (existe) {
            if (!excluir_) {
                r.situacao = SituacaoArquivoFolha::JaImportado;
                return r;
            }
            fb::Statement apaga(tx, QStringLiteral("DELETE FROM %1 WHERE DTREFEDOCU = :REF").arg(def.tabela));
            apaga.setParam(QStringLiteral("REF"), referencia);
            apaga.execute();
        }

        QStringList marcadores;
        for (qsizetype i = 0; i < def.colunas.size(); ++i)
            marcadores << QStringLiteral("?");
        fb::Statement insere(tx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(def.tabela, def.colunas.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))));
        for (const QString &texto : linhas) {
            ++linha;
            AspasForaDoLugar aspas;
            const QStringList campos = SeparaCamposImportacao(texto, &aspas);
            if (aspas.campo > 0 && aspas.campo <= def.colunas.size())
                throw FalhaArquivo{MotivoAspas(aspas, def)};
            if (campos.size() < def.colunas.size())
                throw FalhaArquivo{QStringLiteral("a linha tem %1 campos e são esperados %2").arg(campos.size()).arg(def.colunas.size())};
            // A line of another month would take the place of this month's rows and be stored
            // under its own month: the file is not this month's.
            if (const QString ref = LimpaCampoFolha(campos.at(campoReferencia)); ref != referencia)
                throw FalhaArquivo{QStringLiteral("a referência da linha (campo %1, DTREFEDOCU) é %2 e o mês escolhido é %3; "
                                                  "o arquivo não é deste mês")
                                       .arg(QString::number(campoReferencia + 1), ValorNaMensagem(ref), referencia)};
            for (int i = 0; i < def.colunas.size(); ++i) {
                const QString valor = i + 1 == def.campoComoLido ? campos.at(i) : LimpaCampoFolha(campos.at(i));
                const int limite = limites.value(def.colunas.at(i), 0);
                if (limite > 0 && valor.size() > limite)
                    throw FalhaArquivo{QStringLiteral("o campo %1 (campo %2) tem %3 caracteres e o limite é %4: \"%5\"")
                                           .arg(def.colunas.at(i))
                                           .arg(i + 1)
                                           .arg(valor.size())
                                           .arg(limite)
                                           .arg(valor.size() > 60 ? valor.left(60) + QStringLiteral("...") : valor)};
                insere.setParam(i, valor.isEmpty() ? QVariant() : QVariant(valor));
            }
            insere.execute();
        }
        linha = 0;
        tx.commit();
        r.situacao = SituacaoArquivoFolha::Importado;
        r.registros = int(linhas.size());
        return r;
    } catch (const FalhaArquivo &f) {
        r.erro = f.motivo;
    } catch (const fb::DatabaseError &e) {
        if (e.lockConflict()) {
            linha = 0;  // it is the table that is taken, whatever line was being stored
            r.erro = QStringLiteral("outra estação (ou outro programa) está gravando na tabela %1 neste momento, "
                                    "provavelmente importando a folha; nada deste arquivo foi gravado. Importe de novo "
                                    "quando ela terminar.")
                         .arg(def.tabela);
        } else {
            r.erro = MensagemExcecao(e);
        }
    } catch (const std::exception &e) {
        r.erro = MensagemExcecao(e);
    }
    r.situacao = SituacaoArquivoFolha::Erro;
    QString onde = QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(r.arquivo);
    if (linha > 0)
        onde += QStringLiteral("\rLinha %1: ").arg(linha);
    else
        onde += QStringLiteral("\r");
    r.erro = onde + r.erro + QStringLiteral("\r\rA tabela %1 ficou como estava.").arg(def.tabela);
    return r;
}

std::vector<ResultadoArquivoFolha> TImportacaoFolha::Importa(const QString &pasta,
                                                             const std::function<void(size_t, const ResultadoArquivoFolha &)> &Depois)
{
    std::vector<ResultadoArquivoFolha> resultados;
    for (size_t i = 0; i < ArquivosFolha().size(); ++i) {
        resultados.push_back(ImportaArquivo(i, pasta));
        if (Depois)
            Depois(i, resultados.back());
        if (resultados.back().situacao == SituacaoArquivoFolha::Erro)
            break;
    }
    return resultados;
}
