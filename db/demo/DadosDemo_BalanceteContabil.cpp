// The demo municipality's ledger in the court's chart for the first quarter: the city hall's
// revenue, commitments, liquidations and bank movements, and the monthly balances they give,
// so that every accounting trial balance of those months has lines. Balances of both natures;
// the liability and the control accounts have no entry, so no resource detail either. Every
// value follows from the rows already written and the row's position: a given year yields the
// same ledger everywhere. The ledger stays this size at every scale.
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

#include <QDate>
#include <QMap>

#include <cmath>
#include <vector>

namespace demo {

namespace {

struct Ficha {
    int ficha;
    QString fonro;
    double valor;  // forecast or appropriation
};

struct Conta {
    const char *balco, *dc;
    QString nome;
    double abertura;  // January's opening balance, positive when it is a debit
};

// A month's balance of an account, positive when it is a debit.
struct SaldoMes {
    double inicial = 0, debito = 0, credito = 0;
};

class Razao {
public:
    Razao(fb::Transaction &tx, int ano) : tx_(tx), ano_(ano) {}

    void gera()
    {
        completaCadastros();
        leCadastros();
        plano();
        lancamentos();
        saldos();
    }

private:
    static constexpr int kMeses = 3;

    std::vector<QVariantList> consulta(const QString &sql) { return Linhas(tx_, sql); }
    void executa(const QString &sql) { fb::Statement(tx_, sql).execute(); }

    // The court-code columns the ledger's layouts read: the managing unit that receives a
    // revenue and its resource code, and the court account of the bank accounts.
    void completaCadastros()
    {
        executa(QStringLiteral("UPDATE RECDIS R SET "
                               "CODLOREC = (SELECT MIN(D.CODLO) FROM DESDIS D WHERE D.EMPRESA = R.EMPRESA AND D.EXTRA = 'N'), "
                               "FONCODIGO = R.FONGRUPO || '0' WHERE R.EXTRA = 'N' AND R.CODLOREC IS NULL"));
        executa(QStringLiteral("UPDATE DESCON SET BALCO_TCE = CASE WHEN BANCO = '000' THEN '111110100' ELSE '111110200' END "
                               "WHERE BALCO_TCE IS NULL AND EMPRESA = 1"));
    }

    void leCadastros()
    {
        ug_ = consulta(QStringLiteral("SELECT FIRST 1 TRIM(U.CODTCE) FROM DESDIS D JOIN TABUNIDADE U ON U.CODLO = D.CODLO "
                                      "WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND U.CODTCE IS NOT NULL ORDER BY D.FICHA"))
                  .front()[0]
                  .toString();
        for (const QVariantList &l : consulta(QStringLiteral("SELECT FIRST 3 FICHA, FONRO, PREVISAO FROM RECDIS "
                                                             "WHERE EMPRESA = 1 AND EXTRA = 'N' ORDER BY FICHA")))
            receitas_.push_back({l[0].toInt(), l[1].toString(), l[2].toDouble()});
        for (const QVariantList &l : consulta(QStringLiteral("SELECT FIRST 3 FICHA, FONRO, DOTAC FROM DESDIS "
                                                             "WHERE EMPRESA = 1 AND EXTRA = 'N' ORDER BY FICHA")))
            dotacoes_.push_back({l[0].toInt(), l[1].toString(), l[2].toDouble()});
        for (const QVariantList &l : consulta(QStringLiteral("SELECT CONTA, BANCO FROM DESCON WHERE EMPRESA = 1 ORDER BY CONTA"))) {
            if (l[1].toString() == QLatin1String("000"))
                caixa_ = l[0].toString();
            else
                bancos_ << l[0].toString();
        }
    }

    void plano()
    {
        const std::vector<Conta> contas = {
            {"111110100", "D", QStringLiteral("Caixa"), 1200.0},
            {"111110200", "D", QStringLiteral("Bancos conta movimento"), 250000.0},
            {"218810000", "C", QStringLiteral("Consignações a recolher"), -18450.37},
            {"521100000", "D", QStringLiteral("Previsão inicial da receita"), 0},
            {"522110000", "D", QStringLiteral("Dotação orçamentária inicial"), 0},
            {"621100000", "C", QStringLiteral("Receita a realizar"), 0},
            {"621200000", "C", QStringLiteral("Receita realizada"), 0},
            {"622110000", "C", QStringLiteral("Crédito disponível"), 0},
            {"622130100", "C", QStringLiteral("Crédito empenhado a liquidar"), 0},
            {"622130200", "C", QStringLiteral("Crédito empenhado liquidado a pagar"), 0},
            {"711110000", "D", QStringLiteral("Garantias e contragarantias recebidas"), 10000.0},
            {"811110000", "C", QStringLiteral("Execução de garantias e contragarantias recebidas"), -10000.0},
        };
        Tabela conta(tx_, QStringLiteral("CONPLA_TCE"), colunas("BALCO NOME D_C"));
        for (const Conta &c : contas) {
            conta({QLatin1String(c.balco), c.nome, QLatin1String(c.dc)});
            saldos_[QLatin1String(c.balco)][1].inicial = c.abertura;
        }
    }

    void lanca(int mes, int dia, const char *balco, double debito, double credito, const QVariant &conta = {}, const QVariant &ie = {},
               const QVariant &receita = {}, const QVariant &despesa = {}, const QVariant &fonro = {})
    {
        debito = std::round(debito * 100.0) / 100.0;
        credito = std::round(credito * 100.0) / 100.0;
        (*condia_)({QDate(ano_, mes, dia), QLatin1String(balco), ug_, conta, ie, receita, despesa, fonro, debito, credito});
        SaldoMes &s = saldos_[QLatin1String(balco)][mes];
        s.debito += debito;
        s.credito += credito;
    }

    void lancamentos()
    {
        Tabela condia(tx_, QStringLiteral("CONDIA_TCE"), colunas("DATAE BALCO UG CONTA IE FICHA_REC FICHA_DES FONRO DEBIT CREDI"));
        condia_ = &condia;
        const QString banco = bancos_.value(0);
        // The year's forecast and appropriations, on the first working day.
        for (const Ficha &r : receitas_)
            lanca(1, 2, "521100000", r.valor, 0, {}, {}, r.ficha, {}, r.fonro);
        for (const Ficha &d : dotacoes_)
            lanca(1, 2, "522110000", d.valor, 0, {}, {}, {}, d.ficha, d.fonro);
        for (int mes = 1; mes <= kMeses; ++mes) {
            // Each revenue realised and deposited.
            for (size_t i = 0; i < receitas_.size(); ++i) {
                const Ficha &r = receitas_[i];
                const double v = r.valor / 12.0 * (0.9 + 0.05 * double(mes + int(i)));
                const int dia = 5 + int(i) * 7;
                lanca(mes, dia, "621100000", v, 0, {}, {}, r.ficha, {}, r.fonro);
                lanca(mes, dia, "621200000", 0, v, {}, {}, r.ficha, {}, r.fonro);
                lanca(mes, dia, "111110200", v, 0, banco, QStringLiteral("01"), {}, {}, r.fonro);
            }
            // Each allocation committed and paid; the first one's commitments of earlier months
            // are liquidated.
            for (size_t i = 0; i < dotacoes_.size(); ++i) {
                const Ficha &d = dotacoes_[i];
                const double v = d.valor / 24.0 * (1.0 + 0.1 * double(mes));
                const int dia = 8 + int(i) * 6;
                lanca(mes, dia, "622110000", v, 0, {}, {}, {}, d.ficha, d.fonro);
                lanca(mes, dia, "622130100", 0, v, {}, {}, {}, d.ficha, d.fonro);
                lanca(mes, dia + 2, "111110200", 0, v / 2.0, banco, QStringLiteral("02"));
                if (i == 0 && mes > 1) {
                    lanca(mes, 25, "622130100", v / 3.0, 0, {}, {}, {}, d.ficha, d.fonro);
                    lanca(mes, 25, "622130200", 0, v / 3.0, {}, {}, {}, d.ficha, d.fonro);
                }
            }
        }
        // January: a transfer between the city hall's own accounts (kind 33), which the bank
        // balance leaves out, and cash taken at the counter.
        if (bancos_.size() > 1) {
            lanca(1, 28, "111110200", 0, 5000.0, banco, QStringLiteral("33"));
            lanca(1, 28, "111110200", 5000.0, 0, bancos_.value(1), QStringLiteral("33"));
        }
        if (!caixa_.isEmpty())
            lanca(1, 30, "111110100", 350.0, 0, caixa_, QStringLiteral("01"), {}, {}, QStringLiteral("1001000000"));
        condia_ = nullptr;
    }

    void saldos()
    {
        Tabela mes(tx_, QStringLiteral("CONPLA_TCE_MES"), colunas("BALCO UG MES ISF SALDO_INICIAL DEBIT CREDI SALDO_FINAL"));
        for (auto it = saldos_.begin(); it != saldos_.end(); ++it) {
            const QString &balco = it.key();
            const QString isf = balco.startsWith(QLatin1Char('1')) || balco.startsWith(QLatin1Char('2')) ? QStringLiteral("F")
                                                                                                            : QStringLiteral("P");
            double inicial = it.value().value(1).inicial;
            for (int m = 1; m <= kMeses; ++m) {
                const SaldoMes s = it.value().value(m);
                const double fim = std::round((inicial + s.debito - s.credito) * 100.0) / 100.0;
                mes({balco, ug_, m, balco.startsWith(QLatin1Char('5')) ? QVariant() : QVariant(isf), inicial, s.debito, s.credito, fim});
                inicial = fim;
            }
        }
    }

    fb::Transaction &tx_;
    int ano_;
    QString ug_;
    QString caixa_;
    QStringList bancos_;
    std::vector<Ficha> receitas_, dotacoes_;
    QMap<QString, QMap<int, SaldoMes>> saldos_;
    Tabela *condia_ = nullptr;
};

}  // namespace

void GeraBalanceteContabil(fb::Transaction &tx, int ano)
{
    Razao(tx, ano).gera();
}

}  // namespace demo
