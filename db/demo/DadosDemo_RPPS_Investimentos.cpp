// The pension fund's investments beyond its two fixed-income funds: a savings account, a fund
// of shares and a multimarket fund, every month of the year in the fund's bank account; a
// second instalment agreement whose term is revoked, and the allocation revised in mid-year.
// So the investment register shows several allocation categories, and the July run of the
// pension-fund files has an instalment and an allocation of its own.
#include "DadosDemo_Partes.h"

#include "DadosDemo.h"
#include "DadosDemo_Tabela.h"

#include <QDate>

#include <random>

namespace demo {

namespace {

struct Aplicacao {
    const char *nome;      // the fund, as registered among the creditors
    const char *alocacao;  // the legal category of the allocation
    qint64 saldoMinimo, saldoMaximo;  // centavos
};

// A savings account has no fund: it is registered under the bank's CNPJ.
const Aplicacao kAplicacoes[] = {
    {"Banco do Nordeste - Poupança Institucional RPPS", "106", 20000000, 60000000},
    {"Itaú FI Ações Dividendos Institucional", "203", 30000000, 90000000},
    {"Bradesco FI Multimercado Previdência Aberto", "204", 15000000, 45000000},
};

class InvestimentosRPPS {
public:
    InvestimentosRPPS(fb::Transaction &tx, int ano) : tx_(tx), ano_(ano), g_(unsigned(ano) * 131u + 17u) {}

    void gera()
    {
        const QString conta = contaDoFundo();
        Tabela invest(
            tx_, QStringLiteral("RPPS_INVESTIMENTO"),
            colunas("COD_INVEST ENTIDADE COD_CONTA CNPJ_FUNDO DATA_REF DESCR_INVEST ALOCACAO VALOR_APLIC VALOR_RESGATE VALOR_RENDIMENTO SALDO_ATUAL"));
        // The fixed-income funds of the main generator take codes 1 and 2.
        int codigo = 3;
        for (const Aplicacao &a : kAplicacoes) {
            const QString cnpj = novoFundo(QString::fromUtf8(a.nome));
            qint64 saldo = valor(a.saldoMinimo, a.saldoMaximo);
            for (int mes = 1; mes <= 12; ++mes) {
                const qint64 aplicado = valor(0, 3000000), resgatado = valor(0, 1500000);
                // Shares and multimarket funds lose in some months.
                const qint64 rendimento = saldo * (entre(0, 14) - (QLatin1String(a.alocacao) == QLatin1String("106") ? 0 : 4)) / 1000;
                saldo += aplicado - resgatado + rendimento;
                invest({codigo, 1, conta, cnpj, ultimoDia(mes), QString::fromUtf8(a.nome), QLatin1String(a.alocacao), reais(aplicado),
                        reais(resgatado), reais(rendimento), reais(saldo)});
            }
            ++codigo;
        }

        Tabela parc(
            tx_, QStringLiteral("RPPS_PARCELAMENTO"),
            colunas("NUMERO_LEI ENTIDADE DATA_PUBL NUMERO_TERMO DATA_TERMO COMPET_PARC VALOR_PARCELA NUMERO_TERMO_REVOG DATA_REF DATA_REVOG_PARC"));
        parc({QStringLiteral("1187/%1").arg(ano_), 1, QDate(ano_, 6, 18), QStringLiteral("011/%1").arg(ano_), QDate(ano_, 7, 2),
              QStringLiteral("Contribuições dos servidores retidas e não repassadas de março a novembro de %1, em 36 parcelas.").arg(ano_ - 1),
              reais(valor(800000, 2000000)), QStringLiteral("004/%1").arg(ano_ - 2), ultimoDia(7), QDate(ano_, 7, 2)});

        Tabela aloca(
            tx_, QStringLiteral("RPPS_ALOCACAO_RECURSOS"),
            colunas("ENTIDADE DATA_APROV PERC_TES_NAC PERC_TIT_TN PERC_OPER_COMPROM PERC_RENDAFIXA_REF PERC_RENDA_FIXA PERC_POUPANCA "
                    "PERC_DIREITOS_CRED_ABERTO PERC_DIREITOS_CRED_FECHADO PERC_RENDA_FIXA_PRIVADO PERC_ACOES_REFER PERC_IND_REFER_ACOES PERC_ACOES "
                    "PERC_MULTIMERCADO PERC_PARTICIPACOES PERC_IMOBILIARIO PERC_OUTROS_INVESTIMENTOS DATA_REF"));
        // The revision leaves the categories it does not use empty.
        aloca({1, QDate(ano_, 7, 10), 15.0, 30.0, QVariant(), 20.0, 10.0, 5.0, QVariant(), QVariant(), QVariant(), 5.0, 2.5, 7.5, 5.0,
               QVariant(), QVariant(), QVariant(), ultimoDia(7)});
    }

private:
    QString contaDoFundo()
    {
        fb::Statement st(tx_, QStringLiteral("SELECT FIRST 1 CONTA FROM DESCON WHERE BALCO = '312101' ORDER BY CONTA"));
        st.execute();
        const QString conta = st.next() ? st.asString(QStringLiteral("CONTA")) : QString();
        st.close();
        return conta;
    }
    // Registers the fund among the creditors (kind "01", so that the fund look-up finds it) and
    // returns its CNPJ as the register keeps it.
    QString novoFundo(const QString &nome)
    {
        fb::Statement ultimo(tx_, QStringLiteral("SELECT COALESCE(MAX(CODIF), 0) + 1 AS CODIF FROM DESFOR"));
        ultimo.execute();
        ultimo.next();
        const int codif = int(ultimo.asInt(QStringLiteral("CODIF")));
        ultimo.close();
        // Eight-digit roots the main generator's draws (first digit 1 to 9) never give.
        const QString raiz = QStringLiteral("0%1").arg(entre(1000000, 9999999));
        const QString c = CnpjComDigitos(raiz + QStringLiteral("0001"));
        const QString cnpj = QStringLiteral("%1.%2.%3/%4-%5").arg(c.mid(0, 2), c.mid(2, 3), c.mid(5, 3), c.mid(8, 4), c.mid(12, 2));
        Tabela desfor(tx_, QStringLiteral("DESFOR"), colunas("CODIF NOME INSMF CODTIP"));
        desfor({codif, nome.left(50), cnpj, QStringLiteral("01")});
        return cnpj;
    }
    QDate ultimoDia(int mes) const { return QDate(ano_, mes, 1).addMonths(1).addDays(-1); }
    int entre(int a, int b) { return a + int(g_() % unsigned(b - a + 1)); }
    qint64 valor(qint64 min, qint64 max) { return min + qint64(g_() % quint64(max - min + 1)); }
    static QVariant reais(qint64 centavos) { return QVariant(double(centavos) / 100.0); }

    fb::Transaction &tx_;
    int ano_;
    std::mt19937 g_;
};

}  // namespace

void GeraInvestimentosRPPS(fb::Transaction &tx, int ano, int escala)
{
    Q_UNUSED(escala);
    InvestimentosRPPS(tx, ano).gera();
}

}  // namespace demo
