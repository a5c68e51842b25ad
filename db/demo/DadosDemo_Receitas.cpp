// The demonstration municipality's revenue receipts, procurement and changes of the
// appropriations. Every value follows from the month and the position of the row, so a given
// (ano, escala) yields the same rows everywhere. Some rows carry on purpose the faults an
// accountant meets (a history too short to say anything, a modality or a role outside the
// court's lists, a receipt on a bank account that no longer exists), so that a generated
// month shows its findings.
#include "DadosDemo.h"
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <vector>

namespace demo {

namespace {

class Escrita {
public:
    explicit Escrita(fb::Transaction &tx) : tx_(tx) {}

    void executa(const QString &sql, const QVariantList &valores = {})
    {
        fb::Statement st(tx_, sql);
        for (int i = 0; i < valores.size(); ++i)
            st.setParam(i, valores.at(i));
        st.execute();
    }
    // The rows of a query, each as its values in column order.
    std::vector<QVariantList> linhas(const QString &sql) { return Linhas(tx_, sql); }
    QVariant valor(const QString &sql)
    {
        const auto r = linhas(sql);
        return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
    }

private:
    fb::Transaction &tx_;
};

QVariant reais(qint64 centavos)
{
    return QVariant(double(centavos) / 100.0);
}

const char *const kMeses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                              "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

struct Credor {
    int codif;
    QString nome;
    bool pessoa;
};

class Partes {
public:
    Partes(fb::Transaction &tx, int ano, int escala) : w_(tx), ano_(ano), escala_(escala) {}

    void gera()
    {
        leCadastros();
        completaCadastros();
        receitas();
        transferencias();
        licitacoes();
        creditos();
        // Every project and activity the allocations name, the extraordinary credit's included.
        w_.executa(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) SELECT DISTINCT D.PROJATIV, 'Projeto/Atividade ' || D.PROJATIV "
                                  "FROM DESDIS D WHERE D.PROJATIV IS NOT NULL AND NOT EXISTS "
                                  "(SELECT 1 FROM TABPROJATIV T WHERE T.PROJATIV = D.PROJATIV)"));
    }

private:
    QDate data(int mes, int dia) const { return QDate(ano_, mes, qMin(dia, QDate(ano_, mes, 1).daysInMonth())); }

    void leCadastros()
    {
        for (const QVariantList &l : w_.linhas(QStringLiteral("SELECT CODIF, NOME, INSMF FROM DESFOR ORDER BY CODIF"))) {
            const QString digitos = l[2].toString().remove(QRegularExpression(QStringLiteral("[^0-9]")));
            credores_.push_back({l[0].toInt(), l[1].toString(), digitos.size() == 11});
        }
        for (const Credor &c : credores_)
            (c.pessoa ? pessoas_ : empresas_).push_back(c);
        for (const QVariantList &l : w_.linhas(QStringLiteral(
                 "SELECT FICHA, EMPRESA, FONGRUPO FROM DESDIS WHERE EXTRA = 'N' AND EMPRESA <> 2 ORDER BY FICHA")))
            fichas_.push_back({l[0].toInt(), l[1].toInt(), l[2].toString()});
        for (const QVariantList &l : w_.linhas(QStringLiteral(
                 "SELECT PKEMP, CODIF FROM DESPES D JOIN DESDIS F ON F.FICHA = D.FICHA "
                 "WHERE D.VADEM > 0 AND D.PRALM_TIPOFOLHA IS NULL AND F.EMPRESA = 1 ORDER BY PKEMP")))
            empenhos_.push_back(l[0].toInt());
        contaBanco_ = w_.valor(QStringLiteral("SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = 1 AND BANCO <> '000'")).toString();
        contaCaixa_ = w_.valor(QStringLiteral("SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = 1 AND BANCO = '000'")).toString();
        contaFundo_ = w_.valor(QStringLiteral("SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = 3")).toString();
    }

    // Columns of the suite's registers that these movements need, where the registers left
    // them empty.
    void completaCadastros()
    {
        // Budget revenue is received by the finance unit (the health fund's by the fund) and
        // follows the resource group of its kind.
        w_.executa(QStringLiteral(
            "UPDATE RECDIS R SET "
            "ORGAOREC = COALESCE(R.ORGAOREC, (SELECT MIN(D.ORGAO) FROM DESDIS D WHERE D.EMPRESA = R.EMPRESA AND D.EXTRA = 'S')), "
            "UNIDADEREC = COALESCE(R.UNIDADEREC, (SELECT MIN(D.UNIDADE) FROM DESDIS D WHERE D.EMPRESA = R.EMPRESA AND D.EXTRA = 'S')), "
            "FONGRUPO = COALESCE(R.FONGRUPO, CASE WHEN R.CODRE STARTING WITH '1751' THEN '004' "
            "  WHEN R.CODRE STARTING WITH '1713' THEN '005' ELSE '001' END), "
            "BALCO = COALESCE(R.BALCO, (SELECT E.BALCO FROM EXTRA E WHERE E.EXTRA = R.FICHA_EXTRA))"));
        w_.executa(QStringLiteral(
            "UPDATE RECDIS R SET ORGAOREC = COALESCE(R.ORGAOREC, (SELECT MIN(D.ORGAO) FROM DESDIS D WHERE D.EMPRESA = R.EMPRESA)), "
            "UNIDADEREC = COALESCE(R.UNIDADEREC, (SELECT MIN(D.UNIDADE) FROM DESDIS D WHERE D.EMPRESA = R.EMPRESA))"));
        w_.executa(QStringLiteral("UPDATE RECDIS SET FONRO = '1' || FONGRUPO || '000000' WHERE FONRO IS NULL AND EXTRA = 'N'"));

        const QStringList ruas = {QStringLiteral("Rua Coronel Simões"), QStringLiteral("Avenida Dom Aureliano Matos"),
                                  QStringLiteral("Rua Padre Cícero"), QStringLiteral("Travessa São José"), QStringLiteral("Rua do Rosário")};
        for (const Credor &c : credores_)
            w_.executa(QStringLiteral("UPDATE DESFOR SET ENDER = COALESCE(ENDER, ?), TELEF = COALESCE(TELEF, ?), CEP = COALESCE(CEP, '63475000'), "
                                      "CEPCI = COALESCE(CEPCI, 'São João do Jaguaribe'), UF = COALESCE(UF, 'CE'), "
                                      "TIPO_EMPRESA = COALESCE(TIPO_EMPRESA, ?) WHERE CODIF = ?"),
                       {QStringLiteral("%1, %2").arg(ruas.at(c.codif % ruas.size())).arg(100 + c.codif * 7),
                        QStringLiteral("88356%1").arg(1000 + c.codif * 13), c.pessoa ? QStringLiteral("2") : QStringLiteral("1"), c.codif});
    }

    // --- receipts ---------------------------------------------------------------------------
    void receitas()
    {
        const auto itens = w_.linhas(QStringLiteral("SELECT FICHA, EMPRESA, NOME FROM RECDIS WHERE EXTRA = 'N' ORDER BY FICHA"));
        const auto extras = w_.linhas(QStringLiteral("SELECT FICHA, NOME FROM RECDIS WHERE EXTRA = 'S' AND EMPRESA = 1 ORDER BY FICHA"));
        std::vector<QVariantList> daPrefeitura, doFundo;
        for (const QVariantList &i : itens)
            (i[1].toInt() == 1 ? daPrefeitura : doFundo).push_back(i);

        auto recebe = [&](int ficha, const QString &conta, int nlanc, const QDate &quando, const QString &historico, const QVariant &cheque,
                          const QVariant &codif, const QVariant &pkemp, qint64 centavos) {
            w_.executa(QStringLiteral("INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, CHEQUE, CODIF, PKEMP, VAREC) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {ficha, conta, nlanc, quando, quando, historico, cheque, codif, pkemp, reais(centavos)});
        };

        for (int mes = 1; mes <= 12; ++mes) {
            const QString nomeMes = QString::fromUtf8(kMeses[mes - 1]);
            int nlanc = mes * 1000;
            // The city hall's taxes and transfers: by cash, cheque and transfer in turn; the
            // contributor a person, a company or nobody in particular.
            for (int k = 0; k < 4 * escala_; ++k) {
                const QVariantList &item = daPrefeitura[size_t((mes + k) % int(daPrefeitura.size()))];
                const int meio = k % 3;
                const QVariant cheque = meio == 1 ? QVariant(QString::number(100 + mes * 10 + k)) : QVariant();
                const QVariant codif = k % 4 == 1   ? QVariant(pessoas_[size_t((mes + k) % int(pessoas_.size()))].codif)
                                       : k % 4 == 2 ? QVariant(empresas_[size_t((mes + k) % int(empresas_.size()))].codif)
                                                    : QVariant();
                QString historico = QStringLiteral("Arrecadação de %1 - %2/%3").arg(item[2].toString(), nomeMes).arg(ano_);
                if (mes == 1 && k == 0)
                    historico = QStringLiteral("IPTU");  // typed in a hurry: too short for the court
                recebe(item[0].toInt(), meio == 0 ? contaCaixa_ : contaBanco_, ++nlanc, data(mes, 3 + k * 5 % 25), historico, cheque, codif,
                       QVariant(), 50000 + mes * 13745 + k * 31120);
            }
            // The health fund's transfer; once with a cheque number typed with a letter.
            for (const QVariantList &item : doFundo)
                recebe(item[0].toInt(), contaFundo_, ++nlanc, data(mes, 10), QStringLiteral("Repasse do SUS - Atenção Básica - %1").arg(nomeMes),
                       mes == 1 ? QVariant(QStringLiteral("12A")) : QVariant(), QVariant(), QVariant(), 8000000 + mes * 2500);
            // A withholding on a payment, received as extra-budget revenue from the creditor of
            // the commitment; a cheque of zeros once.
            if (!extras.empty() && !empenhos_.empty()) {
                const QVariantList &extra = extras[size_t(mes % int(extras.size()))];
                recebe(extra[0].toInt(), contaBanco_, ++nlanc, data(mes, 15), QStringLiteral("Retenção - %1 - %2").arg(extra[1].toString(), nomeMes),
                       mes == 1 ? QVariant(QStringLiteral("000")) : QVariant(), QVariant(), empenhos_[size_t(mes % int(empenhos_.size()))],
                       12000 + mes * 731);
            }
            // Each quarter, a receipt entered twice is annulled, budget and extra-budget alike.
            if (mes % 3 == 1) {
                recebe(daPrefeitura.front()[0].toInt(), contaBanco_, ++nlanc, data(mes, 26),
                       QStringLiteral("Anulação de receita lançada em duplicidade"), QVariant(), QVariant(), QVariant(), -15000);
                if (!extras.empty())
                    recebe(extras.front()[0].toInt(), contaBanco_, ++nlanc, data(mes, 27),
                           QStringLiteral("Anulação de retenção lançada em duplicidade"), QVariant(), QVariant(), QVariant(), -8000);
            }
            if (mes == 1 && extras.size() > 1)  // a deposit by nobody named, with a history of three letters
                recebe(extras[1][0].toInt(), contaBanco_, ++nlanc, data(mes, 18), QStringLiteral("ISS"), QVariant(), QVariant(), QVariant(), 4550);
            if (mes == 3)  // received on an account that was later removed from the register
                recebe(daPrefeitura.back()[0].toInt(), QStringLiteral("999999"), ++nlanc, data(mes, 30),
                       QStringLiteral("Arrecadação em conta encerrada"), QVariant(), QVariant(), QVariant(), 123456);
        }
    }

    // --- federal and state transfers -------------------------------------------------------
    // A federal programme (1721) received every quarter and a state agreement (1722) every
    // four months, both on the city hall's bank account; January's federal transfer arrives
    // in two parts under one launch number.
    void transferencias()
    {
        const int base = w_.valor(QStringLiteral("SELECT MIN(FICHA) FROM RECDIS WHERE EMPRESA = 1 AND EXTRA = 'N'")).toInt();
        int ficha = w_.valor(QStringLiteral("SELECT MAX(FICHA) FROM RECDIS")).toInt();
        struct Transferencia {
            const char *codre, *nome;
            qint64 previsao;
            int cadaMeses, partesEmJaneiro;
        };
        const Transferencia transferencias[] = {
            {"1721350100", "Transferências do FNDE - Programa Nacional de Alimentação Escolar", 36000000, 3, 2},
            {"1722990100", "Transferência do Estado - Convênio de Transporte Escolar", 12000000, 4, 1},
        };
        for (const Transferencia &t : transferencias) {
            ++ficha;
            w_.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, NOME, EXTRA, PREVISAO, TOTOR) "
                                      "SELECT ?, 1, ?, ORGAOREC, UNIDADEREC, FONGRUPO, FONRO, ?, 'N', ?, ? FROM RECDIS WHERE FICHA = ?"),
                       {ficha, QLatin1String(t.codre), QString::fromUtf8(t.nome), reais(t.previsao), reais(t.previsao), base});
            for (int mes = 1; mes <= 12; mes += t.cadaMeses) {
                const QString nomeMes = QString::fromUtf8(kMeses[mes - 1]);
                const qint64 valor = t.previsao / 12 * t.cadaMeses;
                const int partes = mes == 1 ? t.partesEmJaneiro : 1;
                for (int p = 0; p < partes; ++p)
                    w_.executa(QStringLiteral("INSERT INTO RECEIT (FICHA, CONTA, NLANC, DTLAN, DTREC, HISTO, VAREC) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {ficha, contaBanco_, mes * 1000 + 900 + ficha % 100, data(mes, 12), data(mes, 11),
                                QStringLiteral("%1 - parcela de %2").arg(QString::fromUtf8(t.nome), nomeMes), reais(valor / partes)});
            }
        }
    }

    // --- procurement --------------------------------------------------------------------------
    void licitacoes()
    {
        // The legal adviser of procurement answers for every process.
        const int codigoGestor = w_.valor(QStringLiteral("SELECT MAX(CODIGO) FROM PRALM_GEST")).toInt() + 1;
        w_.executa(QStringLiteral("INSERT INTO PRALM_GEST (CODIGO, CODLO, CPF, NOME, INGRESSO, VINCULO, NOMEACAO, NUMEXP, DT_INICIO, CARGO, TIPO) "
                                  "VALUES (?, '030110', ?, 'Heloísa Magalhães Brandão', 'C', 'E', ?, ?, ?, '30', '3')"),
                   {codigoGestor, CpfComDigitos(QStringLiteral("271828182")), QStringLiteral("120/%1").arg(ano_), QStringLiteral("121/%1").arg(ano_),
                    QDate(ano_, 1, 2)});

        struct Membro {
            int comissao;
            const char *nome, *cargo, *cpf9;
        };
        const Membro membros[] = {
            {1, "Raimundo Nonato Feitosa", "Presidente", "314159265"},
            {1, "Maria Auxiliadora Lima", "Membro", "161803398"},
            {1, "Expedito Gurgel Paiva", "Membro suplente", "141421356"},
            {2, "Francisca das Chagas Rolim", "Vice-presidente", "173205080"},
            {2, "José Wilson Holanda", "Membro", "223606797"},
            {2, "Ana Cecília Tavares", "Secretária", "244948974"},  // a role the court does not list
        };
        w_.executa(QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (1, ?, ?, 'P', ?, ?)"),
                   {QDate(ano_, 1, 2), QStringLiteral("010/%1").arg(ano_), QDate(ano_, 1, 2), QDate(ano_, 12, 31)});
        w_.executa(QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (2, ?, ?, 'E', ?, ?)"),
                   {QDate(ano_, 1, 3), QStringLiteral("011/%1").arg(ano_), QDate(ano_, 1, 3), QDate(ano_, 6, 30)});
        int n = 0;
        for (const Membro &m : membros)
            w_.executa(QStringLiteral("INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO, TELEFONE, CARGO) VALUES (?, ?, ?, ?, ?, ?)"),
                       {m.comissao, CpfComDigitos(QLatin1String(m.cpf9)), QString::fromUtf8(m.nome),
                        ++n == 5 ? QStringLiteral("S/N") : QStringLiteral("Rua do Rosário, %1").arg(20 + n * 11),
                        QStringLiteral("8835661%1").arg(200 + n), QString::fromUtf8(m.cargo)});

        struct Produto {
            const char *codigo, *descricao, *unidade;
        };
        const Produto produtos[] = {
            {"30.01", "Papel A4 75 g/m², resma com 500 folhas", "RESMA"},
            {"30.02", "Cartucho de toner para impressora laser", "UN"},
            {"31.01", "Óleo diesel S10", "LITRO"},
            {"31.02", "Gasolina comum", "LITRO"},
            {"32.01", "Merenda escolar: arroz tipo 1", "KG"},
            {"32.02", "Merenda escolar: feijão carioca", "KG"},
            {"33.01", "Pavimentação em pedra tosca", "M2"},
            {"34.01", "Serviço de manutenção de computadores", "HORA"},
        };
        for (const Produto &p : produtos)
            w_.executa(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, ?)"),
                       {QLatin1String(p.codigo), QString::fromUtf8(p.descricao), QLatin1String(p.unidade)});

        struct Processo {
            int mes;
            const char *modalidade, *criterio, *veiculo, *objeto;
            int comissao;
            const char *tipoContrato;  // empty: no contract
        };
        const Processo processos[] = {
            {1, "CCO2", "Menor Preco Global", "Diário Oficial do Município", "Aquisição de material de expediente para as secretarias municipais", 1, "O2"},
            {1, "TOM3", "Menor Preco Unitario", "Jornal de Grande Circulação", "Pavimentação em pedra tosca de ruas do bairro Alto da Conceição", 1, "O1"},
            {1, "PP01", "Menor Preco Unitario", "Diário Oficial do Estado", "Aquisição de combustíveis para a frota municipal", 2, "O2"},
            // a purchase without bidding: neither its modality nor its vehicle is on the court's lists
            {1, "DISP", "Menor Preco Global", "Mural da Prefeitura", "Aquisição emergencial de gêneros para a merenda escolar", 2, ""},
            {3, "CON4", "Tecnica e Preco", "Diário Oficial da União", "Contratação de serviço de manutenção de computadores", 1, "O2"},
            {6, "PE01", "Melhor Tecnica", "Outros", "Aquisição de toner para as escolas municipais", 2, ""},
        };
        int numero = 0, produto = 0, numeroContrato = 0, empenho = 0;
        for (const Processo &p : processos) {
            ++numero;
            const QString numlic = QStringLiteral("%1/%2").arg(numero, 3, 10, QLatin1Char('0')).arg(ano_);
            const QDate abertura = data(p.mes, 4 + numero), homologacao = data(p.mes, 18 + numero);
            w_.executa(QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTPUB, NROPUBL, TIPOPUBL, "
                                      "NOMPUBL, DTENV, DTADJ, DTHOM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {numlic, QStringLiteral("%1.%2").arg(ano_).arg(numero, 4, 10, QLatin1Char('0')), QLatin1String(p.modalidade),
                        QLatin1String(p.criterio), QString::fromUtf8(p.objeto), reais(1500000 + numero * 873245), abertura, QTime(9, 0),
                        abertura.addDays(-3), QStringLiteral("%1").arg(200 + numero), QString::fromUtf8(p.veiculo),
                        QString::fromUtf8(p.veiculo).toUpper(), homologacao.addDays(2), homologacao.addDays(-1), homologacao});
            w_.executa(QStringLiteral("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)"), {numlic, p.comissao});
            // Two bidders, each quoting two items; the first wins both.
            const Credor &vencedor = empresas_[size_t(numero % int(empresas_.size()))];
            const Credor &outro = empresas_[size_t((numero + 1) % int(empresas_.size()))];
            const int ficha = fichas_[size_t(numero % int(fichas_.size()))].ficha;
            for (const Credor *c : {&vencedor, &outro})
                w_.executa(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES (?, ?, ?)"), {numlic, c->codif, c->nome});
            for (int item = 1; item <= 2; ++item) {
                const Produto &pr = produtos[size_t(produto++ % int(std::size(produtos)))];
                const qint64 quantidade = 10 * item + numero;
                // Prices to the millionth of a real, as the suppliers quote fuel and paper.
                const qint64 milionesimos = 3456789 + numero * 1234567 + item * 98765;
                for (const Credor *c : {&vencedor, &outro}) {
                    const qint64 preco = c == &vencedor ? milionesimos : milionesimos + 250000;
                    w_.executa(QStringLiteral("INSERT INTO CADPRO (NUMLIC, ITEM, CODIF, CADPRO, FICHA, SUBEM, QUAN1, VAUN1, VATO1) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {numlic, item, c->codif, QLatin1String(pr.codigo), ficha, c == &vencedor ? 1 : 0, double(quantidade),
                                double(preco) / 1e6, reais(quantidade * preco / 10000)});
                }
            }
            if (QLatin1String(p.tipoContrato).isEmpty())
                continue;
            const QString contrato = QStringLiteral("%1/%2").arg(++numeroContrato, 3, 10, QLatin1Char('0')).arg(ano_);
            const bool obra = QLatin1String(p.tipoContrato) == QLatin1String("O1");
            if (obra)
                w_.executa(QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, DATAINI, DATACON) VALUES (?, ?, ?)"),
                           {numeroContrato, homologacao.addDays(10), homologacao.addMonths(8)});
            w_.executa(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, TIPOCO, DTASSI, DTPUBL, VIGENI, VIGENF, OBJETO, VALCON, "
                                      "NUMOBRA) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {contrato, vencedor.codif, QLatin1String(p.tipoContrato), homologacao.addDays(2), homologacao.addDays(3),
                        homologacao.addDays(3), QDate(ano_, 12, 31), QString::fromUtf8(p.objeto), reais(1400000 + numero * 812345),
                        obra ? QVariant(numeroContrato) : QVariant()});
            // The commitments that pay the contract; the first contract is paid by two.
            const int quantos = numeroContrato == 1 ? 2 : 1;
            for (int k = 0; k < quantos && !empenhos_.empty(); ++k)
                w_.executa(QStringLiteral("UPDATE DESPES SET CONTRATO = ? WHERE PKEMP = ?"),
                           {contrato, empenhos_[size_t(empenho++ % int(empenhos_.size()))]});
        }
    }

    // --- changes of the appropriations ----------------------------------------------------
    void creditos()
    {
        // An extraordinary credit opens an allocation without an initial appropriation.
        const int fichaExtraordinaria = w_.valor(QStringLiteral("SELECT MAX(FICHA) FROM DESDIS")).toInt() + 1;
        w_.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, "
                                  "CATEC, FONGRUPO, FONCODIGO, FONRO, CODLO, EXTRA, DOTAC, CREDITO) "
                                  "SELECT ?, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, '2999', '2999', CATEC, FONGRUPO, "
                                  "FONCODIGO, FONRO, CODLO, 'N', 0, 'EX' FROM DESDIS WHERE FICHA = ?"),
                   {fichaExtraordinaria, fichas_.front().ficha});

        auto decreto = [&](const QString &numero, const QString &lei, const QVariant &dataLei) {
            w_.executa(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES (?, ?, ?)"), {numero, lei, dataLei});
        };
        auto movimento = [&](int ficha, const QString &numeroDecreto, const QDate &quando, int ie, qint64 centavos) {
            w_.executa(QStringLiteral("INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (?, ?, ?, ?, ?)"),
                       {ficha, numeroDecreto, quando, ie, reais(centavos)});
        };
        auto ficha = [&](int i) { return fichas_[size_t(i % int(fichas_.size()))].ficha; };
        // Two allocations of different resource groups, for the change of source.
        int deUm = ficha(0), deOutro = ficha(1);
        for (const auto &f : fichas_)
            if (f.fongrupo != fichas_.front().fongrupo) {
                deOutro = f.ficha;
                break;
            }
        deUm = fichas_.front().ficha;

        const QDate leiOrcamento(ano_ - 1, 12, 10);
        decreto(QStringLiteral("001"), QStringLiteral("1010"), leiOrcamento);
        decreto(QStringLiteral("002"), QStringLiteral("1011"), leiOrcamento);
        decreto(QStringLiteral("003"), QStringLiteral("1012"), QVariant());  // law date never typed in
        decreto(QStringLiteral("004"), QStringLiteral("1010"), leiOrcamento);
        // January: a supplementary credit funded by an annulment, a special and an
        // extraordinary credit and credits by other resources, reallocations between organs and
        // a change of resource source.
        movimento(ficha(2), QStringLiteral("001"), data(1, 5), 1, 500000);
        movimento(ficha(3), QStringLiteral("001"), data(1, 5), 1, -500000);
        movimento(ficha(4), QStringLiteral("001"), data(1, 5), 2, 300000);
        movimento(fichaExtraordinaria, QStringLiteral("002"), data(1, 12), 4, 1000000);
        movimento(ficha(5), QStringLiteral("002"), data(1, 12), 3, 200000);
        movimento(ficha(6), QStringLiteral("002"), data(1, 12), 5, 120000);
        movimento(ficha(7), QStringLiteral("003"), data(1, 20), 8, -150000);
        movimento(ficha(8), QStringLiteral("003"), data(1, 20), 8, 150000);
        movimento(ficha(9), QStringLiteral("003"), data(1, 20), 9, -80000);
        movimento(ficha(2), QStringLiteral("003"), data(1, 20), 9, 80000);
        movimento(deUm, QStringLiteral("004"), data(1, 25), 7, -25050);
        movimento(deOutro, QStringLiteral("004"), data(1, 25), 7, 25050);
        // The other months: a supplementary credit funded by an annulment.
        for (int mes = 2; mes <= 12; ++mes) {
            const QString numero = QStringLiteral("%1").arg(mes * 10, 3, 10, QLatin1Char('0'));
            decreto(numero, QStringLiteral("1010"), leiOrcamento);
            const qint64 valor = 100000 * escala_ + mes * 1537;
            movimento(ficha(mes), numero, data(mes, 8), 1, valor);
            movimento(ficha(mes + 3), numero, data(mes, 8), 1, -valor);
        }
    }

    struct FichaLida {
        int ficha, empresa;
        QString fongrupo;
    };

    Escrita w_;
    int ano_, escala_;
    std::vector<Credor> credores_, pessoas_, empresas_;
    std::vector<FichaLida> fichas_;
    std::vector<int> empenhos_;
    QString contaBanco_, contaCaixa_, contaFundo_;
};

}  // namespace

void GeraReceitasLicitacoesCreditos(fb::Transaction &tx, int ano, int escala)
{
    Partes(tx, ano, escala).gera();
}

}  // namespace demo
