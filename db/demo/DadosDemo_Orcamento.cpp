// The demo municipality's approved budget and the movements its trial balances read. Every
// value follows from the rows already written and from the row's position, so a given
// (ano, escala) yields the same database everywhere.
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace demo {

namespace {

using Linha = std::vector<QVariant>;

std::vector<Linha> le(fb::Transaction &tx, const QString &sql, const QVariantList &params = {})
{
    fb::Statement st(tx, sql);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params[i]);
    st.execute();
    std::vector<Linha> linhas;
    while (st.next()) {
        Linha l;
        for (int i = 0; i < st.columnCount(); ++i)
            l.push_back(st.value(i));
        linhas.push_back(std::move(l));
    }
    st.close();
    return linhas;
}

QVariant reais(double valor) { return QVariant(std::round(valor * 100.0) / 100.0); }

struct Dotacao {
    int ficha, empresa;
    QString poder, orgao, unidade, funcao, subfuncao, programa, projativ, acao, catec, fongrupo, foncodigo, fonro, codlo;
    double dotac;
    QString nomeUnidade, nomeOrgao;
    int fontipo;
};

class Orcamento {
public:
    Orcamento(fb::Transaction &tx, int ano, int escala) : tx_(tx), ano_(ano), escala_(escala) {}

    void gera()
    {
        leDotacoes();
        leis();
        despesa();
        receita();
        extraOrcamentario();
        if (escala_ > 1)
            dotacoesEmEscala();
    }

private:
    QDate data(int mes, int dia) const { return QDate(ano_, mes, qMin(dia, QDate(ano_, mes, 1).daysInMonth())); }

    void leDotacoes()
    {
        for (const Linha &l :
             le(tx_, QStringLiteral("SELECT D.FICHA, D.EMPRESA, D.PODER, D.ORGAO, D.UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, "
                                    "D.ACAO, D.CATEC, D.FONGRUPO, D.FONCODIGO, D.FONRO, D.CODLO, D.DOTAC, U.NOME, O.NOME, FG.FONTIPO "
                                    "FROM DESDIS D JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE "
                                    "JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO "
                                    "LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO "
                                    "WHERE D.EXTRA = 'N' ORDER BY D.FICHA"))) {
            dotacoes_.push_back({l[0].toInt(), l[1].toInt(), l[2].toString(), l[3].toString(), l[4].toString(), l[5].toString(),
                                 l[6].toString(), l[7].toString(), l[8].toString(), l[9].toString(), l[10].toString(), l[11].toString(),
                                 l[12].toString(), l[13].toString(), l[14].toString(), l[15].toDouble(), l[16].toString(),
                                 l[17].toString(), l[18].toInt()});
        }
    }

    // The budget law, the resource kinds and codes, the programmes and the projects.
    void leis()
    {
        Tabela param(tx_, QStringLiteral("PARAMORC"), colunas("LEI DTLEI PERCE DTPUBLICACAO"));
        param({QStringLiteral("1.287"), QDate(ano_ - 1, 12, 12), 25.0, QDate(ano_ - 1, 12, 16)});

        Tabela tipo(tx_, QStringLiteral("FONGRUPOTIPO"), colunas("FONTIPO NOME"));
        tipo({1, QStringLiteral("Recursos Ordinários")});
        tipo({2, QStringLiteral("Recursos Vinculados")});

        Tabela codigo(tx_, QStringLiteral("FONCODIGO"), colunas("FONCODIGO NOME"));
        for (const Linha &l : le(tx_, QStringLiteral("SELECT DISTINCT D.FONCODIGO, G.FONGRUPODESC FROM DESDIS D "
                                                     "JOIN FONGRUPO G ON G.FONGRUPO = D.FONGRUPO ORDER BY 1")))
            codigo({l[0], l[1]});

        Tabela programa(tx_, QStringLiteral("TABPROGRAMA"), colunas("PROGRAMA NOME"));
        fb::Statement projeto(tx_, QStringLiteral("UPDATE TABPROJATIV SET INDICADOR = ? WHERE PROJATIV = ?"));
        QStringList programas, projetos;
        for (const Dotacao &d : dotacoes_) {
            if (!programas.contains(d.programa)) {
                programas << d.programa;
                programa({d.programa, QStringLiteral("Gestão e Manutenção - %1").arg(d.nomeOrgao)});
            }
            if (!projetos.contains(d.projativ)) {
                projetos << d.projativ;
                // Some projects have no indicator of their own: the file carries their name.
                const QVariant indicador = projetos.size() % 4 == 0
                                               ? QVariant()
                                               : QVariant(QStringLiteral("Percentual de metas físicas cumpridas por %1 no exercício").arg(d.nomeUnidade));
                projeto.setParam(0, indicador);
                projeto.setParam(1, d.projativ);
                projeto.execute();
            }
        }
    }

    // The expense budget as the law approved it: one row per allocation; the last one without
    // its resource detail, as a budget typed in a hurry has.
    void despesa()
    {
        Tabela desorc(tx_, QStringLiteral("DESORC"),
                      colunas("EMPRESA ORGAO UNIDADE FUNCAO SUBFUNCAO PROGRAMA PROJATIV ACAO ESFERA CATEC FONINDUSO FONRO DOTAC"));
        for (size_t i = 0; i < dotacoes_.size(); ++i) {
            const Dotacao &d = dotacoes_[i];
            // Health and social assistance belong to the social security budget.
            const int esfera = d.funcao == u"10" || d.funcao == u"08" ? 30 : d.poder == u"02" ? 20 : 10;
            desorc({d.empresa, d.orgao, d.unidade, d.funcao, d.subfuncao, d.programa, d.projativ, d.acao, esfera, d.catec,
                    QString::number(d.fontipo == 1 ? 1 : 2), i + 1 == dotacoes_.size() ? QVariant() : QVariant(d.fonro), reais(d.dotac)});
        }
    }

    // Appropriation changes of the allocations added at larger scales: supplementations,
    // annulments and transfers between allocations (kinds 8 and 9), in the first months.
    void alteracoes(const std::vector<Dotacao> &dotacoes, int primeiro)
    {
        Tabela desald(tx_, QStringLiteral("DESALD"), colunas("FICHA DECRETO DTLAN VALOR IE"));
        const QVariant decreto = le(tx_, QStringLiteral("SELECT MIN(DECRETO) FROM CADDECRETO")).front()[0];
        for (size_t i = 0; i < dotacoes.size(); ++i) {
            const Dotacao &d = dotacoes[i];
            const int k = int(i) + primeiro;
            if (k % 3 == 0)
                desald({d.ficha, decreto, data(2 + k % 2, 5 + k % 20), reais(d.dotac * 0.05), 1});
            if (k % 4 == 1)
                desald({d.ficha, decreto, data(3, 10), reais(-d.dotac * 0.02), 1});
            if (k % 5 == 2 && i + 1 < dotacoes.size()) {
                const double valor = d.dotac * 0.03;
                desald({d.ficha, decreto, data(1 + k % 3, 20), reais(-valor), 8});
                desald({dotacoes[i + 1].ficha, decreto, data(1 + k % 3, 20), reais(valor), 9});
            }
        }
    }

    // The revenue budget, one row per budget revenue item as the suite has it; in the budget
    // typed for the court one item still lacks its resource detail and another its organ.
    void receita()
    {
        Tabela rectab(tx_, QStringLiteral("RECTAB"), colunas("CODRE NOMRE"));
        for (const Linha &l : le(tx_, QStringLiteral("SELECT CODRE, MIN(NOME) FROM RECDIS GROUP BY CODRE ORDER BY CODRE")))
            rectab({l[0], l[1]});
        Tabela recorc(tx_, QStringLiteral("RECORC"), colunas("EMPRESA CODRE FONINDUSO FONRO ORGAOREC UNIDADEREC TOTOR"));
        const auto itens = le(tx_, QStringLiteral("SELECT R.EMPRESA, R.CODRE, G.FONTIPO, R.FONRO, R.ORGAOREC, R.UNIDADEREC, R.PREVISAO "
                                                  "FROM RECDIS R LEFT JOIN FONGRUPO G ON G.FONGRUPO = R.FONGRUPO "
                                                  "WHERE R.EXTRA = 'N' ORDER BY R.FICHA"));
        for (size_t k = 0; k < itens.size(); ++k) {
            const Linha &r = itens[k];
            const QString codre = r[1].toString();
            const QVariant fonro = codre.startsWith(QLatin1String("1321")) ? QVariant() : r[3];
            const QVariant orgao = codre.startsWith(QLatin1String("1113")) ? QVariant() : r[4];
            recorc({r[0], codre, r[2].toInt() == 1 ? QStringLiteral("1") : QStringLiteral("2"), fonro, orgao, r[5], r[6]});
        }
    }

    QString contaDaEmpresa(int empresa)
    {
        const auto l = le(tx_, QStringLiteral("SELECT FIRST 1 CONTA FROM DESCON WHERE EMPRESA = ? AND BANCO <> '000' ORDER BY CONTA"), {empresa});
        return l.empty() ? QString() : l.front()[0].toString();
    }

    // Two more withholding accounts of the city hall, each with its extra-budget allocation and
    // revenue item numbered as the account, the withholdings received in the first months and
    // paid over by cheque (twice in March for the first).
    void extraOrcamentario()
    {
        const auto tesouraria =
            le(tx_, QStringLiteral("SELECT FIRST 1 PODER, ORGAO, UNIDADE, CODLO FROM DESDIS WHERE EXTRA = 'S' AND EMPRESA = 1 ORDER BY FICHA"));
        if (tesouraria.empty())
            return;
        const Linha &t = tesouraria.front();
        const QString conta = contaDaEmpresa(1);
        const int codif = le(tx_, QStringLiteral("SELECT MIN(CODIF) FROM DESFOR")).front()[0].toInt();
        int pkemp = le(tx_, QStringLiteral("SELECT MAX(PKEMP) FROM DESPES")).front()[0].toInt();
        int nempg = le(tx_, QStringLiteral("SELECT MAX(NEMPG) FROM DESPES")).front()[0].toInt();

        Tabela extra(tx_, QStringLiteral("EXTRA"), colunas("EXTRA EMPRESA BALCO BALCO_TCE DESCRICAO SALDO_INICIAL"));
        Tabela desdis(tx_, QStringLiteral("DESDIS"), colunas("FICHA EMPRESA PODER ORGAO UNIDADE CODLO EXTRA FICHA_EXTRA BALCO BALCO_TCE DOTAC"));
        Tabela recdis(tx_, QStringLiteral("RECDIS"), colunas("FICHA EMPRESA CODRE NOME EXTRA FICHA_EXTRA BALCO BALCO_TCE PREVISAO"));
        Tabela receit(tx_, QStringLiteral("RECEIT"), colunas("FICHA CONTA NLANC DTLAN DTREC HISTO CODIF VAREC"));
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM HISTORICO"));
        // The entry numbers go on from the receipts already written.
        int receitas = le(tx_, QStringLiteral("SELECT COUNT(*) FROM RECEIT")).front()[0].toInt();
        Tabela dessub(tx_, QStringLiteral("DESSUB"), colunas("PKEMP NUMSUB DTPAG VADEM"));
        Tabela rateio(tx_, QStringLiteral("RATEIO_PAGAMENTO"), colunas("ID PKEMP NUMSUB NEMPG CONTA DTLAN CHEQN VALOR"));
        // Each payment and its bank distribution, one cheque each.
        int idRateio = le(tx_, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM RATEIO_PAGAMENTO")).front()[0].toInt();
        auto paga = [&](int pk, int numsub, const QDate &quando, double valor) {
            dessub({pk, numsub, quando, reais(valor)});
            ++idRateio;
            rateio({idRateio, pk, numsub, nempg, conta, quando, QStringLiteral("85%1").arg(idRateio, 4, 10, QLatin1Char('0')), reais(valor)});
        };
        Tabela rectab(tx_, QStringLiteral("RECTAB"), colunas("CODRE NOMRE"));
        struct Conta {
            int numero;
            const char *balco;
            QVariant tce;  // the allocation's court code; without it the ledger code is sent
            QString descricao;
            double mensal;
        };
        const Conta contas[] = {{901, "218830", QStringLiteral("100050000"), QStringLiteral("PASEP sobre a Folha"), 3150.40},
                                {902, "218831", QVariant(), QStringLiteral("Pensão Alimentícia Consignada"), 1870.00}};
        for (const Conta &c : contas) {
            extra({c.numero, 1, QLatin1String(c.balco), c.tce, c.descricao, reais(0)});
            desdis({c.numero, 1, t[0], t[1], t[2], t[3], QStringLiteral("S"), c.numero, QLatin1String(c.balco), c.tce, reais(0)});
            const QString codre = QStringLiteral("9%1").arg(c.numero, 9, 10, QLatin1Char('0'));
            rectab({codre, c.descricao});
            recdis({c.numero, 1, codre, c.descricao, QStringLiteral("S"), c.numero, QLatin1String(c.balco), c.tce, reais(0)});
            for (int mes = 1; mes <= 3; ++mes) {
                const double valor = c.mensal + 10 * mes;
                receit({c.numero, conta, 90000 + ++receitas, data(mes, 28), data(mes, 28),
                        QStringLiteral("Retenção de %1 - %2/%3").arg(c.descricao).arg(mes).arg(ano_), codif, reais(valor)});
                const int pk = ++pkemp;
                despes({pk, ++nempg, c.numero, codif, data(mes, 5), reais(valor),
                        QStringLiteral("Repasse de %1 retido em %2/%3").arg(c.descricao).arg(mes).arg(ano_)});
                if (mes == 3 && c.numero == 901) {
                    paga(pk, 1, data(3, 7), valor - 1000);
                    paga(pk, 2, data(3, 21), 1000);
                } else {
                    paga(pk, 1, data(mes, 7), valor);
                }
            }
        }
    }

    // Above escala 1: more allocations copying the keys of the budget's own, each with its
    // action, its appropriation changes and a commitment liquidated and paid, so that the
    // expense balance has thousands of allocations to build.
    void dotacoesEmEscala()
    {
        const int quantas = 30 * (escala_ - 1);
        int pkemp = le(tx_, QStringLiteral("SELECT MAX(PKEMP) FROM DESPES")).front()[0].toInt();
        int nempg = le(tx_, QStringLiteral("SELECT MAX(NEMPG) FROM DESPES")).front()[0].toInt();
        const int codif = le(tx_, QStringLiteral("SELECT MIN(CODIF) FROM DESFOR")).front()[0].toInt();
        Tabela desdis(tx_, QStringLiteral("DESDIS"),
                      colunas("FICHA EMPRESA PODER ORGAO UNIDADE FUNCAO SUBFUNCAO PROGRAMA PROJATIV ACAO CATEC FONGRUPO FONCODIGO FONRO CODLO "
                              "EXTRA DOTAC"));
        Tabela desorc(tx_, QStringLiteral("DESORC"),
                      colunas("EMPRESA ORGAO UNIDADE FUNCAO SUBFUNCAO PROGRAMA PROJATIV ACAO ESFERA CATEC FONINDUSO FONRO DOTAC"));
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM CATEC HISTORICO"));
        Tabela desliq(tx_, QStringLiteral("DESLIQ"), colunas("PKEMP NUMSUB DATAE VADEM HISTORICO"));
        Tabela dessub(tx_, QStringLiteral("DESSUB"), colunas("PKEMP NUMSUB NUMLIQ DTPAG VADEM"));
        std::vector<Dotacao> novas;
        for (int j = 0; j < quantas; ++j) {
            Dotacao d = dotacoes_[size_t(j) % dotacoes_.size()];
            d.ficha = 100000 + j;
            d.acao = QString::number(1000 + j % 9000);
            d.dotac = 10000 + 997.0 * (j % 400);
            desdis({d.ficha, d.empresa, d.poder, d.orgao, d.unidade, d.funcao, d.subfuncao, d.programa, d.projativ, d.acao, d.catec, d.fongrupo,
                    d.foncodigo, d.fonro, d.codlo, QStringLiteral("N"), reais(d.dotac)});
            desorc({d.empresa, d.orgao, d.unidade, d.funcao, d.subfuncao, d.programa, d.projativ, d.acao, 10, d.catec,
                    QString::number(d.fontipo == 1 ? 1 : 2), d.fonro, reais(d.dotac)});
            const int mes = 1 + j % 12;
            const double valor = d.dotac * 0.4;
            const int pk = ++pkemp;
            despes({pk, ++nempg, d.ficha, codif, data(mes, 3), reais(valor), d.catec, QStringLiteral("Despesa da ação %1").arg(d.acao)});
            desliq({pk, 1, data(mes, 9), reais(valor), QStringLiteral("Liquidação da ação %1").arg(d.acao)});
            dessub({pk, 1, 1, data(mes, 15), reais(valor * (j % 3 == 0 ? 0.5 : 1.0))});
            novas.push_back(d);
        }
        alteracoes(novas, 0);
    }

    fb::Transaction &tx_;
    int ano_, escala_;
    std::vector<Dotacao> dotacoes_;
};

}  // namespace

void GeraOrcamento(fb::Transaction &tx, int ano, int escala)
{
    Orcamento(tx, ano, escala).gera();
}

}  // namespace demo
