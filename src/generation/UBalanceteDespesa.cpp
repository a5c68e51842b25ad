#include "UBalanceteDespesa.h"

#include "BaseDados.h"
#include "EGauge.h"
#include "FbDatabase.h"
#include "RelatorioModelo.h"
#include "aguarde.h"
#include "funcoes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QHash>
#include <QLabel>

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// The twenty movement values of an allocation, in the order of the result's columns.
enum Valor {
    SuplementadoMes, Suplementado, AnulacaoMes, Anulacao, SubtraidoMes, Subtraido, AcrescimoMes, Acrescimo,
    EmpenhoMes, Empenho, AnulacaoEmpMes, AnulacaoEmp,
    LiquidadoMes, Liquidado, EstornoLiqMes, EstornoLiq,
    PagoMes, Pago, EstornoPagoMes, EstornoPago,
    QtdValores
};
using Valores = std::array<double, QtdValores>;

// The allocation's key columns, as the allocation query names them and in the order the
// grouped queries select them.
const char *const kChaves[] = {"EMPRESA", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                               "PROJATIV", "ACAO", "CATEC", "GRUPOFONTE", "ESPECFONTE"};
constexpr int kQtdChaves = 11;

// The group kind of a movement's allocation, the same expression as the allocation query's.
const char *kGrupoFonte = "CASE      WHEN FGT.FONTIPO = '1' THEN '1'      ELSE '2'    END";
const char *kFontes = " LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO"
                      " LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO = FG.FONTIPO ";

// One kind of movement: its table and join, the value and date columns, and the condition of
// each of its four values (month and up to the month, positive and negative).
struct Movimento {
    const char *from;   // FROM ... with the allocation D joined
    const char *valor;  // the summed column
    const char *data;   // its date column
    // Per value: the column it fills, the condition, whether the value is negated, and an
    // extra condition of the month's value only.
    struct Coluna {
        Valor destino;
        const char *condicao;
        bool mes;
        bool negativo;
        const char *soMes;
    };
    std::vector<Coluna> colunas;
};

const std::vector<Movimento> &movimentos()
{
    static const std::vector<Movimento> m = {
        {"FROM DESALD S INNER JOIN DESDIS D ON D.FICHA = S.FICHA",
         "S.VALOR",
         "S.DTLAN",
         {{SuplementadoMes, "(S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)", true, false, nullptr},
          {Suplementado, "(S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)", false, false, nullptr},
          {AnulacaoMes, "(S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)", true, true, nullptr},
          {Anulacao, "(S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)", false, true, nullptr},
          {SubtraidoMes, "(S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)", true, true, nullptr},
          {Subtraido, "(S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)", false, true, nullptr},
          {AcrescimoMes, "(S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)", true, false, nullptr},
          {Acrescimo, "(S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)", false, false, nullptr}}},
        {"FROM DESPES E INNER JOIN DESDIS D ON D.FICHA = E.FICHA",
         "E.VADEM",
         "E.DATAE",
         {{EmpenhoMes, "(E.VADEM > 0)", true, false, nullptr},
          {Empenho, "(E.VADEM > 0)", false, false, nullptr},
          {AnulacaoEmpMes, "(E.VADEM < 0)", true, true, nullptr},
          {AnulacaoEmp, "(E.VADEM < 0)", false, true, nullptr}}},
        // Only the month's liquidations are limited to budget allocations, as the court's
        // balance has always been built.
        {"FROM VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA",
         "L.VADEM",
         "L.DATAE",
         {{LiquidadoMes, "(L.VADEM > 0)", true, false, "D.EXTRA = 'N'"},
          {Liquidado, "(L.VADEM > 0)", false, false, nullptr},
          {EstornoLiqMes, "(L.VADEM < 0)", true, true, nullptr},
          {EstornoLiq, "(L.VADEM < 0)", false, true, nullptr}}},
        {"FROM DESSUB L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA",
         "L.VADEM",
         "L.DTPAG",
         {{PagoMes, "(L.VADEM > 0)", true, false, nullptr},
          {Pago, "(L.VADEM > 0)", false, false, nullptr},
          {EstornoPagoMes, "(L.VADEM < 0)", true, true, nullptr},
          {EstornoPago, "(L.VADEM < 0)", false, true, nullptr}}},
    };
    return m;
}

// The key columns of D as the grouped queries select them.
QString colunasChaveD()
{
    return QStringLiteral("D.EMPRESA, D.ORGAO, D.UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC, ") +
           QLatin1String(kGrupoFonte) + QStringLiteral(", D.FONRO");
}

// One text per allocation key. Texts compare as the database compares them (trailing blanks
// do not count) and a NULL is its own value, not an empty text.
QString parteChave(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    QString t = v.toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return QStringLiteral("\x02") + t;
}

// The dates of the month from the quoted literals ('01.03.2026').
QDate dataDoLiteral(const QString &literal)
{
    QString t = literal.trimmed();
    t.remove(QLatin1Char('\''));
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("Data do balancete inválida: %1").arg(literal).toStdString());
    return d;
}

// The grouped fetch: per kind of movement one query over the entities' allocations up to the
// end of the month, every value of the kind a conditional sum, grouped by the allocation keys.
// The month's first and last day are the quoted literals the run made (VarDtIni, VarDtFim), so
// that the SQL page shows each query as it ran.
QString sqlAgrupada(const Movimento &m, const QString &empresas, const QString &dtIni, const QString &dtFim)
{
    QString sql = QStringLiteral("SELECT ") + colunasChaveD();
    for (const Movimento::Coluna &c : m.colunas) {
        QString cond = QLatin1String(c.condicao);
        if (c.mes)
            cond += QStringLiteral(" AND ") + QLatin1String(m.data) + QStringLiteral(" >= ") + dtIni;
        if (c.soMes)
            cond += QStringLiteral(" AND ") + QLatin1String(c.soMes);
        sql += QStringLiteral(", SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, QLatin1String(m.valor));
    }
    return sql + QLatin1Char(' ') + QLatin1String(m.from) + QLatin1String(kFontes) + QStringLiteral("WHERE ") + QLatin1String(m.data) +
           QStringLiteral(" <= ") + dtFim + QStringLiteral(" AND D.EMPRESA IN (") + empresas +
           QStringLiteral(") GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
}

QHash<QString, Valores> movimentosAgrupados(fb::Connection &conn, const QString &empresas, const std::function<void(const QString &)> &pagina)
{
    QHash<QString, Valores> resultado;
    for (const Movimento &m : movimentos()) {
        const QString sql = sqlAgrupada(m, empresas, TBalanceteDespesa::VarDtIni, TBalanceteDespesa::VarDtFim);
        if (pagina)
            pagina(sql);
        fb::Transaction *leitura = conn.readingTransaction();
        auto st = leitura ? std::make_unique<fb::Statement>(*leitura, sql) : std::make_unique<fb::Statement>(conn, sql);
        st->execute();
        while (st->next()) {
            QString chave;
            for (int i = 0; i < kQtdChaves; ++i)
                chave += parteChave(st->value(i)) + QLatin1Char('\x1f');
            Valores &v = resultado[chave];  // a new entry starts at zero
            for (size_t k = 0; k < m.colunas.size(); ++k) {
                const double soma = st->value(kQtdChaves + int(k)).toDouble();
                v[m.colunas[k].destino] += m.colunas[k].negativo ? -soma : soma;
            }
        }
        st->close();
    }
    return resultado;
}

// The reference fetch: one query per value and allocation, each allocation key bound and
// matched so that a NULL key matches the NULL of the same column.
class MovimentosPorValor {
public:
    MovimentosPorValor(fb::Connection &conn, const QDate &ini, const QDate &fim)
    {
        for (const Movimento &m : movimentos()) {
            for (const Movimento::Coluna &c : m.colunas) {
                QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM ").arg(QLatin1String(m.valor)) +
                              QLatin1String(m.from).mid(5) + QLatin1String(kFontes) + QStringLiteral("WHERE D.EMPRESA = :EMPRESA");
                for (int i = 1; i < kQtdChaves; ++i) {
                    const QString coluna = i == 9 ? QStringLiteral("(") + QLatin1String(kGrupoFonte) + QStringLiteral(")")
                                           : i == 10 ? QStringLiteral("D.FONRO")
                                                     : QStringLiteral("D.") + QLatin1String(kChaves[i]);
                    sql += QStringLiteral(" AND %1 IS NOT DISTINCT FROM :%2").arg(coluna, QLatin1String(kChaves[i]));
                }
                sql += c.mes ? QStringLiteral(" AND (%1 >= :INI AND %1 <= :FIM)").arg(QLatin1String(m.data))
                             : QStringLiteral(" AND (%1 <= :FIM)").arg(QLatin1String(m.data));
                sql += QStringLiteral(" AND ") + QLatin1String(c.condicao);
                if (c.soMes)
                    sql += QStringLiteral(" AND ") + QLatin1String(c.soMes);
                auto st = std::make_unique<fb::Statement>(conn, sql);
                if (c.mes)
                    st->setParam(QStringLiteral("INI"), ini);
                st->setParam(QStringLiteral("FIM"), fim);
                consultas_.push_back({std::move(st), c.destino, c.negativo});
            }
        }
    }

    Valores valores(const std::array<QVariant, kQtdChaves> &chave)
    {
        Valores v{};
        for (Consulta &c : consultas_) {
            for (int i = 0; i < kQtdChaves; ++i)
                c.st->setParam(QLatin1String(kChaves[i]), chave[size_t(i)]);
            c.st->execute();
            const double soma = c.st->next() ? c.st->value(0).toDouble() : 0;
            c.st->close();
            v[c.destino] = c.negativo ? -soma : soma;
        }
        return v;
    }

private:
    struct Consulta {
        std::unique_ptr<fb::Statement> st;
        Valor destino;
        bool negativo;
    };
    std::vector<Consulta> consultas_;
};

void defineCampos(ClientDataSet &cds)
{
    DataSetFieldDefs &d = cds.FieldDefs();
    d.Clear();
    d.Add(QStringLiteral("ORGAO"), DataSetFieldType::String, 2);
    d.Add(QStringLiteral("UNIDADE"), DataSetFieldType::Integer);
    d.Add(QStringLiteral("EMPRESA"), DataSetFieldType::Integer);
    d.Add(QStringLiteral("FUNCAO"), DataSetFieldType::String, 2);
    d.Add(QStringLiteral("SUBFUNCAO"), DataSetFieldType::String, 3);
    d.Add(QStringLiteral("PROGRAMA"), DataSetFieldType::String, 4);
    d.Add(QStringLiteral("PROJTIP"), DataSetFieldType::String, 1);
    d.Add(QStringLiteral("PROJATIV"), DataSetFieldType::String, 3);
    d.Add(QStringLiteral("ACAO"), DataSetFieldType::String, 4);
    d.Add(QStringLiteral("CATEC"), DataSetFieldType::String, 12);
    d.Add(QStringLiteral("REFERENCIA"), DataSetFieldType::String, 6);
    d.Add(QStringLiteral("TIPO"), DataSetFieldType::String, 1);
    d.Add(QStringLiteral("GrupoFonte"), DataSetFieldType::String, 1);
    d.Add(QStringLiteral("EspecFonte"), DataSetFieldType::String, 10);
    for (const char *nome : {"VLRORCAMENTO", "VLRSUPLEMENTADO_MES", "VLRSUPLEMENTADO", "VLRANULACAODOTAC_MES", "VLRANULACAODOTAC",
                             "VLRSUBTRAIDO_MES", "VLRSUBTRAIDO", "VLRACRESCIMO_MES", "VLRACRESCIMO", "VLRSALDODOTAC", "VLREMPENHO_MES",
                             "VLREMPENHO", "VLRANULACAOEMP_MES", "VLRANULACAOEMP", "VLREMPPAGAR", "VLRLIQ_MES", "VLRLIQ",
                             "VLRESTORNOLIQ_MES", "VLRESTORNOLIQ", "VLRPAGO_MES", "VLRPAGO", "VLRESTORNOPAG_MES", "VLRESTORNOPAG"})
        d.Add(QLatin1String(nome), DataSetFieldType::Float);
}

// The wait window with its gauge, where there is a screen to show it on: a run without one
// (gerasim, the platforms that show nothing) does not build and paint a window nobody sees.
class Aguarde {
public:
    explicit Aguarde(int total)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !relatorio::HaTela())
            return;
        janela_ = std::make_unique<Tfrmaguarde>();
        janela_->pST->setText(QStringLiteral("Aguarde...\r Processando o Balancete da Despesa"));
        janela_->PROGRESS->SetMaxValue(qMax(total, 0));
        janela_->show();
        janela_->Img->repaint();
    }
    // The gauge moves on a time rhythm, never once per allocation: each move repaints it.
    void passo()
    {
        if (!janela_)
            return;
        ++pendentes_;
        if (ritmo_.isValid() && ritmo_.elapsed() < kRitmo)
            return;
        ritmo_.start();
        janela_->PROGRESS->Add(std::exchange(pendentes_, 0));
    }

private:
    static constexpr int kRitmo = 100;  // milliseconds
    std::unique_ptr<Tfrmaguarde> janela_;
    QElapsedTimer ritmo_;
    int pendentes_ = 0;
};

}  // namespace

QStringList TBalanceteDespesa::SqlMovimentos(const QString &empresas)
{
    QStringList l;
    for (const Movimento &m : movimentos())
        l << sqlAgrupada(m, empresas, VarDtIni, VarDtFim);
    return l;
}

QString TBalanceteDespesa::SqlDotacoes(const QString &empresas)
{
    return QStringLiteral("SELECT D.ORGAO, D.UNIDADE, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC, ") +
           QLatin1String(kGrupoFonte) +
           QStringLiteral(" as GrupoFonte, D.FONRO as EspecFonte, SUM(D.DOTAC) AS DOTAC "
                          "FROM DESDIS D "
                          "INNER JOIN TABCATEC T ON T.CATEC      = D.CATEC "
                          "INNER JOIN TABEMPRESA E ON E.EMPRESA    = D.EMPRESA "
                          "INNER JOIN TABPROJATIV P ON P.PROJATIV   = D.PROJATIV "
                          "LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO "
                          "LEFT JOIN FONGRUPOTIPO FGT ON FGT.FONTIPO = FG.FONTIPO "
                          "LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO "
                          "WHERE (D.EXTRA = 'N') AND D.EMPRESA IN (") +
           empresas + QStringLiteral(") GROUP BY 1,2,3,4,5,6,7,8,9,10,11");
}

void TBalanceteDespesa::GeraQuadro(ClientDataSet &cds, const QString &empresas, const std::function<void(const QString &)> &memo,
                                   Consulta consulta)
{
    const QDate ini = dataDoLiteral(VarDtIni);
    const QDate fim = dataDoLiteral(VarDtFim);
    const QString referencia = VarDtIni.mid(7, 4) + VarDtIni.mid(4, 2);

    // A dataset already built keeps its fields and is emptied; otherwise it is defined and
    // created (the result has no provider to open it from).
    if (cds.Active() && cds.FieldDefs().Count() > 0) {
        cds.SetIndexFieldNames(QString());
        cds.EmptyDataSet();
    } else {
        cds.Close();
        if (cds.FieldDefs().Count() == 0)
            defineCampos(cds);
        cds.CreateDataSet();
    }
    if (!cds.Active())
        cds.Open();

    ClientDataSet &dotacoes = dm->cdsClasse;
    dotacoes.Close();
    dotacoes.SetCommandText(SqlDotacoes(empresas));
    dotacoes.Open();
    dotacoes.First();
    // Each query of the build on the SQL page under the layout's heading, as the writers show theirs.
    std::function<void(const QString &)> pagina;
    if (memo)
        pagina = [&memo](const QString &sql) {
            memo(QStringLiteral(" "));
            memo(QStringLiteral("-- ############ 302 - BALANCETES DE DESPESAS ORÇAMENTÁRIAS (BD.BAL) ############"));
            memo(QStringLiteral(" "));
            memo(sql);
        };
    if (pagina)
        pagina(dotacoes.CommandText());

    Aguarde aguarde(dotacoes.RecordCount());
    QHash<QString, Valores> agrupados;
    std::unique_ptr<MovimentosPorValor> porValor;
    if (consulta == Consulta::Agrupada && !dotacoes.IsEmpty())
        agrupados = movimentosAgrupados(dm->Conexao, empresas, pagina);
    else if (consulta == Consulta::PorValor)
        porValor = std::make_unique<MovimentosPorValor>(dm->Conexao, ini, fim);

    std::array<DataSetField *, kQtdChaves> chaves{};
    for (int i = 0; i < kQtdChaves; ++i)
        chaves[size_t(i)] = &dotacoes.FieldByName(QLatin1String(kChaves[i]));
    DataSetField &dotac = dotacoes.FieldByName(QStringLiteral("DOTAC"));
    static const char *const nomesDestino[QtdValores] = {
        "VLRSUPLEMENTADO_MES", "VLRSUPLEMENTADO", "VLRANULACAODOTAC_MES", "VLRANULACAODOTAC", "VLRSUBTRAIDO_MES", "VLRSUBTRAIDO",
        "VLRACRESCIMO_MES", "VLRACRESCIMO", "VLREMPENHO_MES", "VLREMPENHO", "VLRANULACAOEMP_MES", "VLRANULACAOEMP",
        "VLRLIQ_MES", "VLRLIQ", "VLRESTORNOLIQ_MES", "VLRESTORNOLIQ", "VLRPAGO_MES", "VLRPAGO", "VLRESTORNOPAG_MES", "VLRESTORNOPAG"};
    // The result's fields, looked up once for all the allocations.
    auto campo = [&cds](const char *nome) { return &cds.FieldByName(QLatin1String(nome)); };
    DataSetField *const fOrgao = campo("ORGAO"), *const fUnidade = campo("UNIDADE"), *const fEmpresa = campo("EMPRESA"),
                        *const fFuncao = campo("FUNCAO"), *const fSubfuncao = campo("SUBFUNCAO"), *const fPrograma = campo("PROGRAMA"),
                        *const fProjtip = campo("PROJTIP"), *const fProjativ = campo("PROJATIV"), *const fAcao = campo("ACAO"),
                        *const fCatec = campo("CATEC"), *const fReferencia = campo("REFERENCIA"), *const fTipo = campo("TIPO"),
                        *const fGrupoFonte = campo("GrupoFonte"), *const fEspecFonte = campo("EspecFonte"),
                        *const fOrcamento = campo("VLRORCAMENTO"), *const fSaldo = campo("VLRSALDODOTAC"),
                        *const fAPagar = campo("VLREMPPAGAR");
    std::array<DataSetField *, QtdValores> destino{};
    for (int k = 0; k < QtdValores; ++k)
        destino[size_t(k)] = campo(nomesDestino[k]);

    for (; !dotacoes.Eof(); dotacoes.Next()) {
        std::array<QVariant, kQtdChaves> chave;
        QString texto;
        for (int i = 0; i < kQtdChaves; ++i) {
            chave[size_t(i)] = chaves[size_t(i)]->Value();
            texto += parteChave(chave[size_t(i)]) + QLatin1Char('\x1f');
        }
        const QString unidadeTexto = chaves[2]->AsString().trimmed();
        bool numero = false;
        const int unidade = unidadeTexto.toInt(&numero);
        if (!numero)
            throw std::runtime_error(
                QStringLiteral("O código da unidade orçamentária \"%1\" da dotação do órgão %2, entidade %3, programa %4, "
                               "projeto/atividade %5, elemento %6 não é um número. Corrija o código da unidade antes de gerar o "
                               "balancete da despesa.")
                    .arg(chaves[2]->AsString(), chaves[1]->AsString(), chaves[0]->AsString(), chaves[5]->AsString(),
                         chaves[6]->AsString(), chaves[8]->AsString())
                    .toStdString());

        Valores v{};
        if (porValor) {
            v = porValor->valores(chave);
        } else {
            auto it = agrupados.constFind(texto);
            if (it != agrupados.constEnd())
                v = *it;
        }
        const double dotacao = dotac.AsFloat();
        const double saldo = ArredondaDecimais(dotacao + v[Suplementado] + v[Acrescimo] - v[Anulacao] - v[Subtraido], 2);
        const double aPagar = ArredondaDecimais(v[Empenho] - v[AnulacaoEmp] - (v[Pago] - v[EstornoPago]), 2);

        const QString projativ = chaves[6]->AsString();
        cds.Append();
        fOrgao->SetValue(chave[1]);
        fUnidade->SetAsInteger(unidade);
        fEmpresa->SetValue(chave[0]);
        fFuncao->SetValue(chave[3]);
        fSubfuncao->SetValue(chave[4]);
        fPrograma->SetValue(chave[5]);
        fProjtip->SetAsString(projativ.left(1));
        fProjativ->SetAsString(projativ.mid(1, 3));
        fAcao->SetValue(chave[7]);
        fCatec->SetValue(chave[8]);
        fReferencia->SetAsString(referencia);
        fTipo->SetAsString(QStringLiteral("C"));
        fGrupoFonte->SetValue(chave[9]);
        fEspecFonte->SetValue(chave[10]);
        fOrcamento->SetAsFloat(dotacao);
        for (int k = 0; k < QtdValores; ++k)
            destino[size_t(k)]->SetAsFloat(v[size_t(k)]);
        fSaldo->SetAsFloat(saldo);
        fAPagar->SetAsFloat(aPagar);
        cds.Post();
        aguarde.passo();
    }
    // After the court's order, the columns that still tell two allocations apart, so that one
    // database always gives one file.
    cds.SetIndexFieldNames(QStringLiteral("ORGAO;UNIDADE;EMPRESA;FUNCAO;SUBFUNCAO;PROGRAMA;PROJATIV;ACAO;CATEC;PROJTIP;GrupoFonte;EspecFonte"));
    if (!cds.Active())
        cds.Open();
}
