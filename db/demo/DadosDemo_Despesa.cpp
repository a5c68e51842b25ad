// The documents around the expense of the demonstration municipality: what the expense-document
// files read besides the commitments, liquidations and payments the generator makes. Every
// value follows from the rows already there and from fixed rules, so a given (ano, escala)
// yields the same database everywhere. A few rows on purpose draw each finding of those files:
// a commitment of an unknown kind or without history, creditors without address or city, an
// invoice of an unknown kind, an electronic invoice with a short access key, a transfer with a
// history too short.
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <vector>

namespace demo {

namespace {

QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

struct Conta {
    QString conta;
    int empresa;
    QString banco;
};

class Documentos {
public:
    Documentos(fb::Transaction &tx, int ano, int escala) : tx_(tx), ano_(ano), escala_(escala) {}

    void gera()
    {
        leContas();
        processos();
        empenhosEmMassa();
        estornos();
        credores();
        empenhos();
        notas();
        pagamentos();
        extraOrcamentarias();
        transferencias();
        ligacoes();
    }

private:
    // At scale 1, the small fixture, the documents made here for every month at the larger
    // scales are made for January and March only.
    bool temDocumentos(int mes) const { return escala_ > 1 || mes == 1 || mes == 3; }
    QDate data(int mes, int dia) const { return QDate(ano_, mes, qMin(dia, QDate(ano_, mes, 1).daysInMonth())); }

    void leContas()
    {
        fb::Statement st(tx_, QStringLiteral("SELECT CONTA, EMPRESA, BANCO FROM DESCON ORDER BY CONTA"));
        st.execute();
        while (st.next()) {
            const Conta c{st.asString(QStringLiteral("CONTA")), int(st.asInt(QStringLiteral("EMPRESA"))), st.asString(QStringLiteral("BANCO"))};
            if (c.banco == u"000")
                caixa_[c.empresa] = c.conta;
            else
                bancos_[c.empresa].push_back(c.conta);
        }
    }

    // The procurement processes the commitments may name, and the works they name.
    void processos()
    {
        fb::Statement st(tx_, QStringLiteral("SELECT NUMLIC FROM CADLIC ORDER BY NUMLIC"));
        st.execute();
        while (st.next())
            processos_.push_back(st.asString(QStringLiteral("NUMLIC")));
        fb::Statement(tx_, QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, DATAINI) SELECT D.CODOBRA, MIN(D.DATAE) FROM DESPES D "
                                          "WHERE D.CODOBRA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADOBRA O WHERE O.SEQUENCIAL = D.CODOBRA) "
                                          "GROUP BY D.CODOBRA"))
            .execute();
    }

    // Every month a few ordinary commitments more, and at the larger scales thousands: each
    // bought with one invoice of one item, liquidated and paid within the month.
    void empenhosEmMassa()
    {
        struct Ficha {
            int ficha, empresa;
            QString catec;
        };
        std::vector<Ficha> fichas;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT FICHA, EMPRESA, CATEC FROM DESDIS WHERE EXTRA = 'N' AND CATEC STARTING WITH '3.3.90.3' "
                                                 "ORDER BY CASE WHEN CATEC STARTING WITH '3.3.90.39' THEN 0 ELSE 1 END, FICHA"));
            st.execute();
            while (st.next())
                fichas.push_back({int(st.asInt(QStringLiteral("FICHA"))), int(st.asInt(QStringLiteral("EMPRESA"))), st.asString(QStringLiteral("CATEC"))});
        }
        std::vector<int> credores;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT CODIF FROM DESFOR WHERE CODTIP = '01' ORDER BY CODIF"));
            st.execute();
            while (st.next())
                credores.push_back(int(st.asInt(QStringLiteral("CODIF"))));
        }
        if (fichas.empty() || credores.empty())
            return;
        int pkemp = maximo(QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
        int ordem = maximo(QStringLiteral("SELECT MAX(ORDPG) FROM SUBORD"));
        QHash<int, int> numero;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT B.EMPRESA, MAX(A.NEMPG) FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA GROUP BY 1"));
            st.execute();
            while (st.next())
                numero[int(st.value(0).toLongLong())] = int(st.value(1).toLongLong());
        }
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM CATEC ELEMENTO HISTORICO"));
        Tabela desliq(tx_, QStringLiteral("DESLIQ"), colunas("PKEMP NUMSUB DATAE VADEM HISTORICO"));
        Tabela item(tx_, QStringLiteral("DESLIQ_ITEM"), colunas("PKEMP NUMLIQ ITEM DESCR UND QTD CADPRO VLUNIT VLTOTAL"));
        Tabela dessub(tx_, QStringLiteral("DESSUB"), colunas("PKEMP NUMSUB NUMLIQ DTPAG VADEM"));
        Tabela subord(tx_, QStringLiteral("SUBORD"), colunas("PKEMP NUMSUB ORDPG DATA"));
        static const char *produtos[][3] = {{"Papel A4 75g/m2, resma com 500 folhas", "RESMA", "48025610"},
                                            {"Óleo diesel S10", "LITRO", "27101921"},
                                            {"Serviço de manutenção corretiva de veículo", "SERV", "00000000"},
                                            {"Medicamento dipirona sódica 500 mg", "CX", "30049099"}};
        const int porMes = 1 + 10 * (escala_ - 1);
        for (int mes = 1; mes <= 12; ++mes) {
            if (!temDocumentos(mes))
                continue;
            for (int i = 0; i < porMes; ++i) {
                // The first of the month is a service, whose payment has its withholding.
                const Ficha &f = fichas[size_t((i * 7 + (i > 0 ? mes : 0)) % int(fichas.size()))];
                const int pk = ++pkemp;
                const int quantidade = 1 + (i * 13 + mes) % 40;
                const qint64 preco = 150 + (qint64(i) * 7919 + mes * 104729) % 25000;  // cents
                const double valor = double(quantidade * preco) / 100.0;
                const auto &p = produtos[(i + mes) % 4];
                const QDate dia = data(mes, 1 + i % 20);
                const QString historico = QStringLiteral("Aquisição de %1 para a manutenção das atividades").arg(QString::fromUtf8(p[0]));
                despes({pk, ++numero[f.empresa], f.ficha, credores[size_t(i % int(credores.size()))], dia, valor, f.catec, f.catec.mid(7, 2),
                        historico});
                desliq({pk, 1, dia.addDays(2), valor, historico});
                item({pk, 1, 1, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), quantidade, QString::fromLatin1(p[2]), double(preco) / 100.0, valor});
                const QDate pago = qMin(dia.addDays(5), data(mes, 31));
                dessub({pk, 1, 1, pago, valor});
                subord({pk, 1, ++ordem, pago});
            }
        }
    }

    int maximo(const QString &sql)
    {
        fb::Statement st(tx_, sql);
        st.execute();
        return st.next() ? int(st.value(0).toLongLong()) : 0;
    }

    // Every month one ordinary commitment is partly annulled (with the reversal of part of a
    // payment carried by the annulment) and part of its liquidation reversed.
    void estornos()
    {
        struct Escolhido {
            int pkemp, nempg, ficha, codif, numliq;
            QDate data, dataLiquidacao;
            double valor, liquidado;
            QString catec;
        };
        QMap<int, Escolhido> porMes;
        {
            fb::Statement st(tx_, QStringLiteral(
                "SELECT D.PKEMP, D.NEMPG, D.FICHA, D.CODIF, D.DATAE, D.VADEM, D.CATEC, L.NUMSUB, L.DATAE AS DTLIQ, L.VADEM AS LIQUIDADO "
                "FROM DESPES D JOIN DESLIQ L ON L.PKEMP = D.PKEMP AND L.VADEM > 0 "
                "WHERE D.PRALM_TIPOFOLHA IS NULL AND D.VADEM > 0 AND D.CODIF IS NOT NULL "
                "AND NOT EXISTS (SELECT 1 FROM DESLIQ R WHERE R.PKEMP = L.PKEMP AND R.NUMSUBA = L.NUMSUB) "
                "AND NOT EXISTS (SELECT 1 FROM DESPES A WHERE A.FICHA = D.FICHA AND A.NEMPG = D.NEMPG AND A.VADEM < 0) "
                "ORDER BY D.PKEMP, L.NUMSUB"));
            st.execute();
            while (st.next()) {
                const Escolhido e{int(st.asInt(QStringLiteral("PKEMP"))), int(st.asInt(QStringLiteral("NEMPG"))), int(st.asInt(QStringLiteral("FICHA"))),
                                  int(st.asInt(QStringLiteral("CODIF"))), int(st.asInt(QStringLiteral("NUMSUB"))), st.asDate(QStringLiteral("DATAE")),
                                  st.asDate(QStringLiteral("DTLIQ")), st.asDouble(QStringLiteral("VADEM")), st.asDouble(QStringLiteral("LIQUIDADO")),
                                  st.asString(QStringLiteral("CATEC"))};
                const int mes = e.data.month();
                if (e.dataLiquidacao.month() == mes && e.data.day() < 25 && !porMes.contains(mes))
                    porMes.insert(mes, e);
            }
        }
        int pkemp = maximo(QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM CATEC ELEMENTO HISTORICO"));
        Tabela desliq(tx_, QStringLiteral("DESLIQ"), colunas("PKEMP NUMSUB DATAE VADEM NUMSUBA HISTORICO"));
        for (const Escolhido &e : porMes) {
            if (!temDocumentos(e.data.month()))
                continue;
            const QDate fim = data(e.data.month(), 31);
            despes({++pkemp, e.nempg, e.ficha, e.codif, qMin(e.data.addDays(3), fim), -double(qRound64(e.valor * 10.0)) / 100.0, e.catec,
                    e.catec.mid(7, 2), QStringLiteral("Anulação parcial do empenho %1 por redução do objeto").arg(e.nempg)});
            const int numsub = maximo(QStringLiteral("SELECT MAX(NUMSUB) FROM DESLIQ WHERE PKEMP = %1").arg(e.pkemp)) + 1;
            desliq({e.pkemp, numsub, qMin(e.dataLiquidacao.addDays(1), fim), -double(qRound64(e.liquidado * 5.0)) / 100.0, e.numliq,
                    QStringLiteral("Estorno parcial da liquidação %1").arg(e.numliq)});
        }
    }

    // Address, city and state of the creditors; every ninth has no address and every
    // eleventh no city, as registers kept by hand are.
    void credores()
    {
        fb::Statement st(tx_, QStringLiteral("SELECT CODIF, CODTIP FROM DESFOR ORDER BY CODIF"));
        st.execute();
        std::vector<std::pair<int, QString>> lista;
        while (st.next())
            lista.push_back({int(st.asInt(QStringLiteral("CODIF"))), st.asString(QStringLiteral("CODTIP"))});
        fb::Statement up(tx_, QStringLiteral("UPDATE DESFOR SET ENDER = ?, TELEF = ?, CEP = ?, CEPCI = ?, UF = ?, INEST = ? WHERE CODIF = ?"));
        static const char *cidades[] = {"Fortaleza", "Jaguaribe", "Russas", "Limoeiro do Norte", "Iguatu"};
        for (size_t i = 0; i < lista.size(); ++i) {
            const int codif = lista[i].first;
            const bool empresa = lista[i].second == u"01";
            up.setParam(0, i % 9 == 4 ? QVariant() : QVariant(QStringLiteral("Rua %1, %2").arg(QString::fromUtf8(cidades[i % 5])).arg(100 + codif)));
            up.setParam(1, QStringLiteral("8835%1").arg(zeros(codif, 6)));
            up.setParam(2, QStringLiteral("63%1-000").arg(zeros(400 + int(i) % 90, 3)));
            up.setParam(3, i % 11 == 5 ? QVariant() : QVariant(QString::fromUtf8(cidades[i % 5])));
            up.setParam(4, QStringLiteral("CE"));
            up.setParam(5, empresa ? QVariant(QStringLiteral("06.%1.%2-%3").arg(zeros(codif, 3), zeros(codif * 7 % 1000, 3)).arg(codif % 10))
                                   : QVariant());
            up.setParam(6, codif);
            up.execute();
        }
    }

    // The commitment note's columns: kind, history, balance of the allocation after it, the
    // commitment an annulment annuls, procurement kind, process and contract.
    void empenhos()
    {
        QHash<int, double> saldo;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT FICHA, DOTAC FROM DESDIS"));
            st.execute();
            while (st.next())
                saldo[int(st.asInt(QStringLiteral("FICHA")))] = st.asDouble(QStringLiteral("DOTAC"));
        }
        struct Empenho {
            int pkemp, nempg, ficha;
            double vadem;
            QString historico, folha;
            QDate data;
        };
        std::vector<Empenho> lista;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT PKEMP, NEMPG, FICHA, VADEM, HISTORICO, PRALM_TIPOFOLHA, DATAE FROM DESPES "
                                                 "ORDER BY FICHA, DATAE, PKEMP"));
            st.execute();
            while (st.next())
                lista.push_back({int(st.asInt(QStringLiteral("PKEMP"))), int(st.asInt(QStringLiteral("NEMPG"))), int(st.asInt(QStringLiteral("FICHA"))),
                                 st.asDouble(QStringLiteral("VADEM")), st.asString(QStringLiteral("HISTORICO")),
                                 st.asString(QStringLiteral("PRALM_TIPOFOLHA")), st.asDate(QStringLiteral("DATAE"))});
        }
        // The first ordinary commitment of each month draws a finding of the commitment notes:
        // an unknown kind in the odd months, no history in the even ones.
        QHash<int, int> primeiroDoMes;
        for (const Empenho &e : lista)
            if (e.folha.isEmpty() && e.vadem > 0) {
                int &pk = primeiroDoMes[e.data.month()];
                pk = pk == 0 ? e.pkemp : qMin(pk, e.pkemp);
            }
        QHash<QPair<int, int>, int> original;  // (FICHA, NEMPG) -> the commitment
        for (const Empenho &e : lista)
            if (e.vadem > 0)
                original.insert({e.ficha, e.nempg}, e.pkemp);
        fb::Statement up(tx_, QStringLiteral("UPDATE DESPES SET PRODU = ?, TPEM = ?, SATUA = ?, PKEMPA = ?, LICIT = ?, NUMLIC = ? "
                                             "WHERE PKEMP = ?"));
        for (const Empenho &e : lista) {
            double &s = saldo[e.ficha];
            s = qRound64((s - e.vadem) * 100.0) / 100.0;
            const int pk = e.pkemp;
            QString tpem = !e.folha.isEmpty() ? QStringLiteral("ES") : pk % 5 == 3 ? QStringLiteral("GL") : pk % 5 == 4 ? QStringLiteral("ES")
                                                                                                                 : QStringLiteral("OR");
            const bool primeiro = primeiroDoMes.value(e.data.month()) == pk;
            if (primeiro && e.data.month() % 2 == 1)
                tpem = QStringLiteral("OU");  // a kind the court does not know
            QString licit, numlic;
            if (e.folha.isEmpty()) {
                switch (pk % 4) {
                case 0: licit = QStringLiteral("DISPENSA"); break;
                case 1: licit = QStringLiteral("INEXIGIBILIDADE"); break;
                case 3:
                    licit = QStringLiteral("CONCORRENCIA");
                    if (!processos_.empty())
                        numlic = processos_[size_t(pk % int(processos_.size()))];
                    break;
                default: break;
                }
            }
            up.setParam(0, primeiro && e.data.month() % 2 == 0 ? QVariant() : QVariant(e.historico));
            up.setParam(1, tpem);
            up.setParam(2, s);
            up.setParam(3, e.vadem < 0 ? QVariant(original.value({e.ficha, e.nempg})) : QVariant());
            up.setParam(4, licit.isEmpty() ? QVariant() : QVariant(licit));
            up.setParam(5, numlic.isEmpty() ? QVariant() : QVariant(numlic));
            up.setParam(6, pk);
            up.execute();
        }
    }

    // One invoice per liquidation with items: mostly electronic, with their access keys.
    void notas()
    {
        struct Liquidacao {
            int pkemp, numsub;
            QDate data;
            double valor;
        };
        std::vector<Liquidacao> lista;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT L.PKEMP, L.NUMSUB, L.DATAE, L.VADEM FROM DESLIQ L WHERE L.VADEM > 0 AND EXISTS "
                                                 "(SELECT 1 FROM DESLIQ_ITEM I WHERE I.PKEMP = L.PKEMP AND I.NUMLIQ = L.NUMSUB) "
                                                 "ORDER BY L.PKEMP, L.NUMSUB"));
            st.execute();
            while (st.next())
                lista.push_back({int(st.asInt(QStringLiteral("PKEMP"))), int(st.asInt(QStringLiteral("NUMSUB"))),
                                 st.asDate(QStringLiteral("DATAE")), st.asDouble(QStringLiteral("VADEM"))});
        }
        Tabela nota(tx_, QStringLiteral("NOTA"),
                    colunas("PKEMP NUMSUB NOTA DTLAN CONTROLE MODELO_NF CHAVE_NOTA NFE_AUTORIZACAO VALOR VLR_DESCONTO ISS_DESTACADO VLR_BRUTO"));
        static const char *tipos = "MSMAMPMX";
        int n = 0;
        QSet<int> meses;
        for (const Liquidacao &l : lista) {
            ++n;
            // The first electronic invoice of each month draws a finding: a kind the court does
            // not know in the odd months, an access key one digit short in the even ones.
            const bool primeira = n % 3 != 0 && !meses.contains(l.data.month());
            if (primeira)
                meses.insert(l.data.month());
            const bool eletronica = n % 3 != 0;
            const QString numero = n % 200 == 100 ? QStringLiteral("000000000000") : zeros(n, 9);
            QVariant controle = QString(QLatin1Char(tipos[n % 8]));
            if (n % 40 == 3)
                controle = QVariant();
            else if (primeira && l.data.month() % 2 == 1)
                controle = QStringLiteral("Z");
            QString chave = QStringLiteral("23%1%2").arg(l.data.toString(QStringLiteral("yyMM")), zeros(n, 14)) + QStringLiteral("55001") +
                            zeros(n * 31 % 1000000000, 9) + QStringLiteral("1") + zeros(n * 7 % 100000000, 8) + QStringLiteral("0");
            chave = chave.left(primeira && l.data.month() % 2 == 0 ? 43 : 44);
            const QString autorizacao = QStringLiteral("123%1%2").arg(l.data.toString(QStringLiteral("yy"))).arg(zeros(n, 10));
            const double iss = n % 5 == 0 ? qRound64(l.valor * 2.0) / 100.0 : 0.0;
            nota({l.pkemp, l.numsub, numero, l.data, controle, eletronica ? QStringLiteral("NF-e (ICMS)") : QStringLiteral("NFS-e"),
                  eletronica ? QVariant(chave) : QVariant(), eletronica ? QVariant(autorizacao) : QVariant(), l.valor, 0.0, iss, l.valor});
        }
    }

    // The bank distribution of every payment, and the deductions withheld from a few.
    void pagamentos()
    {
        struct Pagamento {
            int pkemp, numsub, nempg, ordpg, empresa;
            QDate data;
            double valor;
            QString catec;
        };
        std::vector<Pagamento> lista;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT S.PKEMP, S.NUMSUB, D.NEMPG, O.ORDPG, B.EMPRESA, S.DTPAG, S.VADEM, D.CATEC "
                                                 "FROM DESSUB S JOIN SUBORD O ON O.PKEMP = S.PKEMP AND O.NUMSUB = S.NUMSUB "
                                                 "JOIN DESPES D ON D.PKEMP = S.PKEMP JOIN DESDIS B ON B.FICHA = D.FICHA "
                                                 "WHERE S.DTPAG IS NOT NULL AND S.VADEM > 0 ORDER BY S.PKEMP, S.NUMSUB"));
            st.execute();
            while (st.next())
                lista.push_back({int(st.asInt(QStringLiteral("PKEMP"))), int(st.asInt(QStringLiteral("NUMSUB"))), int(st.asInt(QStringLiteral("NEMPG"))),
                                 int(st.asInt(QStringLiteral("ORDPG"))), int(st.asInt(QStringLiteral("EMPRESA"))), st.asDate(QStringLiteral("DTPAG")),
                                 st.asDouble(QStringLiteral("VADEM")), st.asString(QStringLiteral("CATEC"))});
        }
        QHash<int, int> retencao;  // entity -> an extra-budget revenue item receiving withholdings
        {
            fb::Statement st(tx_, QStringLiteral("SELECT EMPRESA, MIN(FICHA) FROM RECDIS WHERE EXTRA = 'S' GROUP BY EMPRESA"));
            st.execute();
            while (st.next())
                retencao[int(st.value(0).toLongLong())] = int(st.value(1).toLongLong());
        }
        Tabela rateio(tx_, QStringLiteral("RATEIO_PAGAMENTO"), colunas("ID PKEMP NUMSUB NEMPG ORDPG ORDPGSEQ CONTA DTLAN CHEQN VALOR"));
        Tabela descsub(tx_, QStringLiteral("DESCSUB"), colunas("PKEMP FICHA CONTA VALOR"));
        QHash<QString, int> cheques;
        int n = 0;
        for (const Pagamento &p : lista) {
            ++n;
            const std::vector<QString> &contas = bancos_[p.empresa];
            if (contas.empty())
                continue;
            const QString conta = contas[size_t(n % int(contas.size()))];
            auto cheque = [&](const QString &c) { return n % 3 == 0 ? QString::number(++cheques[c] + 850000) : QString(); };
            const qint64 centavos = qRound64(p.valor * 100.0);
            if (n % 10 == 7 && contas.size() > 1 && centavos > 1) {
                // Paid from two accounts.
                const qint64 parte = centavos / 2;
                const QString outra = contas[size_t((n + 1) % int(contas.size()))];
                rateio({++id_, p.pkemp, p.numsub, p.nempg, p.ordpg, 1, conta, p.data, cheque(conta), double(parte) / 100.0});
                rateio({++id_, p.pkemp, p.numsub, p.nempg, p.ordpg, 2, outra, p.data, cheque(outra), double(centavos - parte) / 100.0});
            } else {
                rateio({++id_, p.pkemp, p.numsub, p.nempg, p.ordpg, 1, conta, p.data, cheque(conta), p.valor});
            }
            // Services pay their withholdings: ISS of companies, INSS of natural persons.
            if ((p.catec.startsWith(QLatin1String("3.3.90.39")) || p.catec.startsWith(QLatin1String("3.3.90.36"))) && retencao.contains(p.empresa)) {
                const double taxa = p.catec.startsWith(QLatin1String("3.3.90.36")) ? 0.11 : 0.05;
                descsub({p.pkemp, retencao[p.empresa], conta, qRound64(p.valor * taxa * 100.0) / 100.0});
            }
        }
    }

    // Extra-budget expenses: every month the withholdings of the month before are paid over,
    // from the bank and one from the treasury's cash box, some with a discount; and one
    // payment of the month is reversed.
    void extraOrcamentarias()
    {
        struct Extra {
            int ficha, empresa;
            QString balco;
        };
        std::vector<Extra> fichas;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT FICHA, EMPRESA, BALCO FROM DESDIS WHERE EXTRA = 'S' ORDER BY FICHA"));
            st.execute();
            while (st.next())
                fichas.push_back({int(st.asInt(QStringLiteral("FICHA"))), int(st.asInt(QStringLiteral("EMPRESA"))), st.asString(QStringLiteral("BALCO"))});
        }
        int credor = 0;
        {
            fb::Statement st(tx_, QStringLiteral("SELECT FIRST 1 CODIF FROM DESFOR WHERE CODTIP = '01' ORDER BY CODIF"));
            st.execute();
            if (st.next())
                credor = int(st.asInt(QStringLiteral("CODIF")));
        }
        if (fichas.empty() || credor == 0)
            return;
        int pkemp = maximo(QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
        int ordem = maximo(QStringLiteral("SELECT MAX(ORDPG) FROM SUBORD"));
        QHash<int, int> numero;
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM PRODU HISTORICO TPEM PKEMPA ANO_RESTO"));
        Tabela rateio(tx_, QStringLiteral("RATEIO_PAGAMENTO"), colunas("ID PKEMP NUMSUB NEMPG ORDPG ORDPGSEQ CONTA DTLAN CHEQN VALOR"));
        for (int mes = 1; mes <= 12; ++mes) {
            if (!temDocumentos(mes))
                continue;
            // Two accounts a month, in turn; the first of the two also has a reversal.
            for (size_t k : {size_t(mes) % fichas.size(), size_t(mes + 4) % fichas.size()}) {
                const Extra &f = fichas[k];
                const std::vector<QString> &contas = bancos_[f.empresa];
                if (contas.empty())
                    continue;
                const int pk = ++pkemp;
                const int nempg = 9000 + ++numero[f.empresa];
                const double valor = double(150000 + int(k) * 23417 + mes * 7103) / 100.0;
                const QDate dia = data(mes, 10 + int(k));
                const QString historico = QStringLiteral("Recolhimento das retenções de %1/%2").arg(zeros(mes == 1 ? 12 : mes - 1, 2)).arg(mes == 1 ? ano_ - 1 : ano_);
                // The account of unpaid balances of the year before is paid as such.
                const bool resto = f.balco.startsWith(QLatin1String("2131"));
                despes({pk, nempg, f.ficha, credor, dia, valor, historico, historico, QStringLiteral("OR"), QVariant(),
                        resto ? QVariant(QString::number(ano_ - 1)) : QVariant()});
                const int ordpg = ++ordem;
                const bool primeira = k == size_t(mes) % fichas.size();
                const bool noCaixa = caixa_.contains(f.empresa) && !primeira;
                const QString conta = noCaixa ? caixa_.value(f.empresa) : contas[k % contas.size()];
                const QString cheque = primeira ? QString::number(700000 + mes * 10 + int(k)) : QString();
                const qint64 centavos = qRound64(valor * 100.0);
                const qint64 desconto = primeira ? centavos / 100 : 0;
                rateio({++id_, pk, 1, nempg, ordpg, 1, conta, dia, cheque, double(centavos - desconto) / 100.0});
                if (desconto > 0)
                    rateio({++id_, pk, 1, nempg, ordpg, 2, conta, dia, mes % 2 == 1 ? QStringLiteral("Desconto") : QStringLiteral("DESCONTO"),
                            double(desconto) / 100.0});
                if (primeira) {
                    // Part of the payment returned a few days later: a reversal of the expense.
                    const int estorno = ++pkemp;
                    const QDate volta = dia.addDays(3);
                    despes({estorno, nempg, f.ficha, credor, volta, -double(centavos / 10) / 100.0,
                            QStringLiteral("Estorno de recolhimento a maior das retenções"), QStringLiteral("Estorno"), QStringLiteral("OR"), pk,
                            QVariant()});
                    rateio({++id_, estorno, 1, nempg, ++ordem, 1, conta, volta, QString(), -double(centavos / 10) / 100.0});
                }
            }
        }
    }

    // Transfers between the city hall's accounts (three on the 5th, two on the 8th, one of them
    // from the cash box, which the court does not receive) and the chamber's monthly allotment.
    void transferencias()
    {
        const std::vector<QString> &pm = bancos_[1];
        const std::vector<QString> &cm = bancos_[2];
        if (pm.size() < 2)
            return;
        Tabela transf(tx_, QStringLiteral("TRANSFERENCIA"), colunas("NTRANSF DTLAN CONTAORIGEM CONTADESTINO CHEQN VALOR NOME"));
        Tabela entidade(tx_, QStringLiteral("TRANSFENTIDADE"), colunas("TRANSFENTIDADE DTLAN CONTAORIGEM CONTADESTINO CHEQUE VALOR HISTO"));
        int ntransf = 0, nentidade = 0;
        for (int mes = 1; mes <= 12; ++mes) {
            for (int i = 0; i < 5; ++i) {
                const QDate dia = data(mes, i < 3 ? 5 : 8);
                const QString origem = pm[size_t(i % int(pm.size()))];
                const QString destino = pm[size_t((i + 1) % int(pm.size()))];
                const QString cheque = i == 1 ? QString::number(120 + mes) : i == 3 ? QStringLiteral("0000") : QString();
                const QString historico = mes == 3 && i == 4 ? QStringLiteral("TRF") : QStringLiteral("Transferência entre contas para cobertura de despesas do mês");
                transf({++ntransf, dia, origem, destino, cheque, double(1000000 + mes * 3571 + i * 977) / 100.0, historico});
            }
            if (caixa_.contains(1))
                transf({++ntransf, data(mes, 8), caixa_[1], pm.front(), QString(), 500.0, QStringLiteral("Depósito do caixa em conta bancária")});
            if (!cm.empty())
                entidade({++nentidade, data(mes, 20), pm.front(), cm.front(), QString(), double(18500000 + mes * 1000) / 100.0,
                          QStringLiteral("Repasse do duodécimo à Câmara Municipal")});
        }
    }

    // Links the files read in both directions: a reversed liquidation names its reversal, a
    // few annulments carry the reversal of a payment, and each commitment keeps the date of its
    // first payment.
    void ligacoes()
    {
        fb::Statement(tx_, QStringLiteral("UPDATE DESLIQ L SET L.NUMSUBA = (SELECT MIN(R.NUMSUB) FROM DESLIQ R WHERE R.PKEMP = L.PKEMP "
                                          "AND R.NUMSUBA = L.NUMSUB AND R.VADEM < 0) WHERE L.VADEM > 0 AND L.NUMSUBA IS NULL"))
            .execute();
        fb::Statement(tx_, QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DTPAG, VADEM) "
                                          "SELECT A.PKEMP, 1, NULL, A.DATAE, A.VADEM / 10 FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
                                          "WHERE A.VADEM < 0 AND B.EXTRA = 'N'"))
            .execute();
        fb::Statement(tx_, QStringLiteral("UPDATE DESDIS D SET D.BALCO_TCE = (SELECT X.BALCO_TCE FROM EXTRA X WHERE X.EXTRA = D.FICHA_EXTRA) "
                                          "WHERE D.EXTRA = 'S'"))
            .execute();
        fb::Statement(tx_, QStringLiteral("UPDATE DESPES A SET A.DTPAG = (SELECT MIN(S.DTPAG) FROM DESSUB S WHERE S.PKEMP = A.PKEMP)")).execute();
    }

    fb::Transaction &tx_;
    const int ano_, escala_;
    QMap<int, std::vector<QString>> bancos_;  // entity -> its bank accounts (not the cash box)
    QMap<int, QString> caixa_;                // entity -> its cash box
    std::vector<QString> processos_;
    int id_ = 0;  // RATEIO_PAGAMENTO.ID
};

}  // namespace

void GeraDocumentosDespesa(fb::Transaction &tx, int ano, int escala)
{
    Documentos(tx, ano, escala).gera();
}

}  // namespace demo
