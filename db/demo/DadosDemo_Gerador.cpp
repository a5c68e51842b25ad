// The demonstration municipality of São João do Jaguaribe. Every value comes from a Mersenne
// twister seeded with the year and reduced with '%', whose results the standard fixes, and
// every draw is sequenced, so a given (ano, escala) yields the same database everywhere.
#include "DadosDemo.h"
#include "DadosDemo_Catalogo.h"
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

#include <QSet>
#include <QTime>

#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace demo {

namespace {

using namespace catalogo;

// Turns an amount in centavos into the reais value stored in money columns, dividing by 100 as a
// double: 123456 centavos become 1234.56.
QVariant reais(Centavos c)
{
    return QVariant(double(c) / 100.0);
}
// Text with exactly two decimals, as the payroll files carry money: 141200 centavos give "1412.00"
// and 5 give "0.05".
QString reaisTexto(Centavos c)
{
    return QString::number(double(c) / 100.0, 'f', 2);
}
// Writes a date as eight digits, year then two-digit month and day, so day 5 of month 3 of year Y
// gives "Y0305".
QString aaaammdd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}
// Left-pads n with zeros to at least largura digits: zeros(1003, 7) gives "0001003". A longer
// number is kept whole, because the field width is only a minimum.
QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}
// Expects the 11 bare digits of a CPF and inserts the separators in groups of 3, 3, 3 and 2.
QString cpfFormatado(const QString &c)
{
    return QStringLiteral("%1.%2.%3-%4").arg(c.mid(0, 3), c.mid(3, 3), c.mid(6, 3), c.mid(9, 2));
}
// Expects the 14 bare digits of a CNPJ and splits them 2, 3, 3, 4 and 2, with a slash before the
// branch part.
QString cnpjFormatado(const QString &c)
{
    return QStringLiteral("%1.%2.%3/%4-%5").arg(c.mid(0, 2), c.mid(2, 3), c.mid(5, 3), c.mid(8, 4), c.mid(12, 2));
}

// Every random value of the generator comes from this one engine. So the number and the order of
// draws made before any step fix what that step gets, and adding or removing a draw anywhere
// changes every later value.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : g_(semente) {}
    // Takes the engine's 32-bit output modulo n, so n must be positive. For example, ate(12) gives
    // 0 to 11.
    int ate(int n) { return int(g_() % unsigned(n)); }  // 0 .. n-1
    // Both ends are included: entre(10, 1999) is 10 + ate(1990), giving 10 to 1999.
    int entre(int a, int b) { return a + ate(b - a + 1); }  // a .. b
    // An inclusive range of centavos, reduced with a 64-bit modulus. valor(5000000, 250000000)
    // lies between 50000.00 and 2500000.00 reais.
    Centavos valor(Centavos min, Centavos max) { return min + Centavos(g_() % quint64(max - min + 1)); }
    // Picks an element by a drawn index, so the vector must not be empty; each call consumes
    // exactly one draw.
    template <class T>
    const T &de(const std::vector<T> &v)
    {
        return v[size_t(ate(int(v.size())))];
    }
    // Makes n digits from n separate draws, one per character. The result may start with zero,
    // which is why novoDocumento draws its first digit apart.
    QString digitos(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + ate(10));
        return s;
    }

private:
    // Seeded once in the constructor and never reseeded, so the whole run is one stream of draws.
    std::mt19937 g_;
};

struct Pessoa {
    // The cpf is stored without separators; cpfFormatado adds them where a table wants the
    // punctuated form.
    QString nome, cpf;  // cpf: 11 digits
    bool mulher = false;
};
struct Credor {
    // Set by the credores lambda to the creditor's position plus one, so credores_[codif - 1] is
    // always that creditor.
    int codif;
    QString nome, documento;  // documento: digits
    // True for a natural person: the creditor's document is then written as a CPF, otherwise as a
    // CNPJ.
    bool pessoa;
};
// One budget allocation written to DESDIS, with the unit's keys and the category kept for the
// payroll and commitment steps.
struct Ficha {
    int ficha, empresa;
    QString poder, orgao, unidade, codlo, catec;
};
struct UnidadeGerada {
    // codtce holds the unit's running ordinal across all organs as text, and orgaoTce repeats the
    // organ code for the payroll files.
    QString poder, orgao, unidade, codlo, nome, codtce, orgaoTce;
    int empresa;
};
struct ItemNota {
    // Points into the function-static catalogue map of notaFiscal, so the pointer stays valid
    // after the invoice is returned.
    const ItemCatalogo *produto;
    int quantidade;
    Centavos preco;
};
struct Parcela {  // one liquidation and the invoice items behind it
    // When notaFiscal builds the part, valor is the sum of price times quantity over itens. Daily
    // allowances and employer contributions carry a valor with no items.
    Centavos valor;
    std::vector<ItemNota> itens;
};
struct Agente {
    Pessoa pessoa;
    int unidade;  // index into unidadesFolha
    // base and gratificacao are in centavos; a gratificacao of zero means the agent has no bonus
    // item at all.
    Centavos base, gratificacao;
    // The registration number is zero-padded to seven digits, and the occupation code comes from
    // the fixed list in folha.
    QString matricula, cbo;
};

// Holds the transaction, the draw stream and the lists that each step fills for the later steps,
// such as units, allocations, creditors, works and payroll totals. The steps must therefore run in
// the order gera gives them.
class Gerador {
public:
    // The seed depends only on the year: the year times 7919 XORed with a fixed constant. Distinct
    // years within the allowed range give distinct seeds, and the scale does not affect the seed.
    // The initializer order matches the member order, so s_ is built after ano_.
    Gerador(fb::Connection &conn, int ano, int escala) : tx_(conn), ano_(ano), escala_(escala), s_(unsigned(20260611u ^ unsigned(ano * 7919))) {}

    // The order is fixed by data and by draws. estrutura fills unidades_, which orcamento and
    // contas read. credores fills empresas_, which obras reads. orcamento fills fichas_ for folha
    // and empenhos. contas sets contaRpps_ for previdencia. folha fills totalFolha_ for empenhos.
    // medicaoDeJaneiro edits DESPES and DESORC rows written earlier. Because every step shares s_,
    // moving a step reshuffles all later values.
    void gera()
    {
        estrutura();
        categorias();
        credores();
        orcamento();
        contas();
        gestores();
        obras();
        folha();
        empenhos();
        previdencia();
        GeraRPPSCadastros(tx_, ano_);
        GeraReceitasLicitacoesCreditos(tx_, ano_, escala_);
        GeraDocumentosDespesa(tx_, ano_, escala_);
        GeraOrcamento(tx_, ano_, escala_);
        GeraBalanceteContabil(tx_, ano_);
        medicaoDeJaneiro();
        responsaveis();
        GeraPatrimonio(tx_, ano_, escala_);
        GeraInvestimentosRPPS(tx_, ano_, escala_);
        GeraRelacoesCodigos(tx_, ano_, escala_);
        // Nothing is committed until every step, including the external generators, has run
        // without throwing.
        tx_.commit();
    }

private:
    // Clamps the day to the month's length, so data(2, 31) gives the last day of February whether
    // or not the year is a leap year. data(mes, 31) is the idiom used for a month's last day.
    QDate data(int mes, int dia) const { return QDate(ano_, mes, qMin(dia, QDate(ano_, mes, 1).daysInMonth())); }
    // Keeps dates moved forward with addDays inside the exercise: day 30 of December plus two days
    // becomes day 31 of December.
    QDate limitaAoAno(const QDate &d) const { return qMin(d, QDate(ano_, 12, 31)); }
    QString dia(int mes, int d) const { return aaaammdd(data(mes, d)); }  // "yyyymmdd" of the exercise
    // A random date of the years [primeiro, primeiro + anos), drawn in a fixed order.
    QDate dataAleatoria(int primeiro, int anos)
    {
        const int a = primeiro + s_.ate(anos);
        const int m = 1 + s_.ate(12);
        const int d = 1 + s_.ate(28);
        return QDate(a, m, d);
    }
    QString municipio() const { return NomeMunicipio(); }

    // Each call consumes, in order: one draw for the sex, one for the first name, at least two for
    // the surnames, and the CPF draws of novoDocumento.
    Pessoa pessoa()
    {
        Pessoa p;
        p.mulher = s_.ate(2) == 1;
        // Drawn one by one: the order in which function arguments are evaluated is unspecified.
        const QString prenome = s_.de(p.mulher ? kMulheres : kHomens);
        const QString sobrenome1 = s_.de(kSobrenomes);
        QString sobrenome2 = s_.de(kSobrenomes);
        // Redraws until the two surnames differ, so kSobrenomes must hold at least two distinct
        // names or the loop never ends.
        while (sobrenome2 == sobrenome1)
            sobrenome2 = s_.de(kSobrenomes);
        p.nome = QStringLiteral("%1 %2 %3").arg(prenome, sobrenome1, sobrenome2);
        p.cpf = novoDocumento(9, true);
        return p;
    }
    // Distinct valid CPF (9 random digits) or CNPJ (8 random digits, branch 0001).
    QString novoDocumento(int base, bool cpf)
    {
        for (;;) {
            QString raiz = QString::number(s_.entre(1, 9)) + s_.digitos(base - 1);
            const QString doc = cpf ? CpfComDigitos(raiz) : CnpjComDigitos(raiz + QStringLiteral("0001"));
            if (!usados_.contains(doc)) {
                usados_.insert(doc);
                return doc;
            }
        }
    }
    // Chained arg calls keep the draw order, because since C++17 each call's object expression is
    // evaluated before its argument. The street is therefore drawn before the house number, 10 to
    // 1999.
    QString endereco() { return QStringLiteral("%1, %2").arg(s_.de(kRuas)).arg(s_.entre(10, 1999)); }
    // The lower bound keeps the drawn part at eight digits, so the number is always "88" plus
    // eight digits.
    QString telefone() { return QStringLiteral("88%1").arg(s_.entre(30000000, 99999999)); }

    // --- powers, organs, units, entities ------------------------------------------------
    void estrutura()
    {
        std::vector<OrgaoDemo> orgaos = orgaosExecutivo();
        // At most 3 + escala executive organs: with escala 1, no more than four.
        orgaos.resize(size_t(qMin<int>(int(orgaos.size()), 3 + escala_)));
        // The legislative organ is appended last, so unidades_.back() is a chamber unit. contas,
        // orcamento and gestores rely on that for entity 2.
        orgaos.push_back(orgaoLegislativo());

        prefeito_ = pessoa();
        presidenteCamara_ = pessoa();
        const QString cnpjPm = novoDocumento(8, false);
        const QString cnpjCm = novoDocumento(8, false);
        const QString cnpjFms = novoDocumento(8, false);

        // PRE receives the mayor's name and MEXER the exercise year; the three CNPJs were drawn
        // just before, in the order city hall, chamber, health fund.
        Tabela cadcli(tx_, QStringLiteral("CADCLI"), colunas("CGC CLNT1 ENDERE CID UF PRE MEXER VORNE_REC BLOQBANCO"));
        // The revenue is received by the finance department: court organ 01, budget unit 02.
        cadcli({cnpjFormatado(cnpjPm), QStringLiteral("Município de %1").arg(municipio()),
                QStringLiteral("Praça Padre Cícero Romão Batista, 120 - Centro"), municipio(), QStringLiteral("CE"), prefeito_.nome, ano_,
                QStringLiteral("0102"), QStringLiteral("N")});

        Tabela poder(tx_, QStringLiteral("TABPODER"), colunas("PODER NOME CODTCE"));
        poder({QStringLiteral("01"), QStringLiteral("Poder Executivo"), QStringLiteral("01")});
        poder({QStringLiteral("02"), QStringLiteral("Poder Legislativo"), QStringLiteral("02")});

        Tabela empresa(tx_, QStringLiteral("TABEMPRESA"),
                       colunas("EMPRESA NOME TIPO PODER CODMUNTCE TIPO_TCE CGC ENDERECO BAIRRO CEP FONE FAX EMAIL_EMPRESA ADM CODIGO_ORG "
                               "CPF_AUTORID CPF_ORDENA NOME_ORDENA"));
        secretarioSaude_ = pessoa();
        // Entities 1 to 3 are the city hall, the chamber and the health fund. Each row names its
        // head as both authority and payment authorizer.
        empresa({1, QStringLiteral("Prefeitura Municipal de %1").arg(municipio()), 1, QStringLiteral("01"), CodigoMunicipioTce(), 0,
                 cnpjFormatado(cnpjPm), QStringLiteral("Praça Padre Cícero Romão Batista, 120"), QStringLiteral("Centro"),
                 QStringLiteral("63475-000"), QStringLiteral("(88) 3566-1100"), QStringLiteral("(88) 3566-1101"), QStringLiteral("pm@sjj.ce.gov.br"),
                 QStringLiteral("D"), QStringLiteral("01"), prefeito_.cpf, prefeito_.cpf, prefeito_.nome});
        empresa({2, QStringLiteral("Câmara Municipal de %1").arg(municipio()), 2, QStringLiteral("02"), CodigoMunicipioTce(), 2,
                 cnpjFormatado(cnpjCm), QStringLiteral("Rua Coronel Antônio Simões, 35"), QStringLiteral("Centro"), QStringLiteral("63475-000"),
                 QStringLiteral("(88) 3566-1200"), QVariant(), QStringLiteral("camara@sjj.ce.gov.br"), QStringLiteral("D"), QStringLiteral("02"),
                 presidenteCamara_.cpf, presidenteCamara_.cpf, presidenteCamara_.nome});
        // The health fund's address has no district, as some entities are registered.
        empresa({3, QStringLiteral("Fundo Municipal de Saúde de %1").arg(municipio()), 3, QStringLiteral("01"), CodigoMunicipioTce(), 4,
                 cnpjFormatado(cnpjFms), QStringLiteral("Avenida Dom Aureliano Matos, 410"), QVariant(), QStringLiteral("63475-000"),
                 QStringLiteral("(88) 3566-1300"), QVariant(), QStringLiteral("saude@sjj.ce.gov.br"), QStringLiteral("D"), QStringLiteral("04"),
                 secretarioSaude_.cpf, secretarioSaude_.cpf, secretarioSaude_.nome});
        // Keeps the unformatted digits per entity number; credores reuses entity 1's CNPJ as the
        // payroll creditor's document.
        cnpjEmpresa_ = {{1, cnpjPm}, {2, cnpjCm}, {3, cnpjFms}};

        Tabela orgao(tx_, QStringLiteral("TABORGAO"), colunas("PODER ORGAO NOME CODTCE"));
        Tabela unidade(tx_, QStringLiteral("TABUNIDADE"), colunas("PODER ORGAO UNIDADE NOME CODLO CODTCE LEI_NUMERO DT_LEI"));
        // ug counts units across all organs, starting at 1. It gives each unit's court code and
        // the creating law: for ug 3, law 121 in year 2000, month 4, day 13.
        int ug = 0;
        for (const OrgaoDemo &o : orgaos) {
            orgao({o.poder, o.codigo, o.nome, o.codigo});
            for (const UnidadeDemo &u : o.unidades) {
                ++ug;
                // The managing unit code is "poder.orgao.unidade", and is matched by string
                // equality in folha and indiceUnidade.
                const QString codlo = QStringLiteral("%1.%2.%3").arg(o.poder, o.codigo, u.codigo);
                unidade({o.poder, o.codigo, u.codigo, u.nome, codlo, QString::number(ug), 100 + ug * 7, QDate(1997 + ug, 1 + ug % 12, 10 + ug % 15)});
                // unidades_, orgaoDaUnidade_ and unidadeDemo_ are parallel: index u in each
                // describes the same unit, and orcamento reads all three by the same u.
                unidades_.push_back({o.poder, o.codigo, u.codigo, codlo, u.nome, QString::number(ug), o.codigo, u.empresa});
                orgaoDaUnidade_.push_back(o);
                unidadeDemo_.push_back(u);
            }
        }
    }

    // No draws here; it only copies the fixed category list into TABCATEC.
    void categorias()
    {
        Tabela catec(tx_, QStringLiteral("TABCATEC"), colunas("CATEC NOME"));
        for (const Categoria &c : kCategorias)
            catec({QLatin1String(c.catec), c.nome});
    }

    // --- creditors ------------------------------------------------------------------------
    void credores()
    {
        Tabela desfor(tx_, QStringLiteral("DESFOR"), colunas("CODIF NOME INSMF CODTIP"));
        auto grava = [&](const QString &nome, const QString &doc, bool pessoa, const QString &codtip) {
            // codif is the list size plus one, which keeps credores_[codif - 1] pointing at the
            // creditor just written.
            const int codif = int(credores_.size()) + 1;
            desfor({codif, nome, pessoa ? cpfFormatado(doc) : cnpjFormatado(doc), codtip});
            credores_.push_back({codif, nome, doc, pessoa});
            return codif;
        };
        // The payroll is owed to the servants as a whole.
        credorFolha_ = grava(QStringLiteral("Folha de Pagamento dos Servidores Municipais"), cnpjEmpresa_[1], false, QStringLiteral("03"));
        gestorFundo_ = pessoa();
        grava(gestorFundo_.nome, gestorFundo_.cpf, true, QStringLiteral("02"));
        // The elements of a braced list are evaluated in order, so the two funds' CNPJs and codes
        // are drawn in the order written.
        fundos_ = {grava(QStringLiteral("BB Previdenciário Renda Fixa IMA-B FI"), novoDocumento(8, false), false, QStringLiteral("01")),
                   grava(QStringLiteral("Caixa FI Brasil IRF-M 1 Títulos Públicos RF"), novoDocumento(8, false), false, QStringLiteral("01"))};

        // Positions with i % 5 below 2 are people and the rest are firms. With escala 1 there are
        // 12 creditors: i = 0, 1, 5, 6, 10 and 11 are people, and the other six are firms.
        const int quantos = 8 + 4 * escala_;
        for (int i = 0; i < quantos; ++i) {
            if (i % 5 < 2) {  // servants: daily allowances and services of natural persons
                const Pessoa p = pessoa();
                pessoas_.push_back(grava(p.nome, p.cpf, true, QStringLiteral("02")));
            } else {
                const QString ramo = s_.de(kRamos);
                // The condition is drawn first, then one draw from whichever list it selects.
                const QString fantasia = s_.ate(2) ? s_.de(kFantasias) : s_.de(kSobrenomes);
                const QString sufixo = s_.de(kSufixos);
                const QString cnpj = novoDocumento(8, false);
                empresas_.push_back(grava(QStringLiteral("%1 %2 %3").arg(ramo, fantasia, sufixo), cnpj, false, QStringLiteral("01")));
            }
        }
    }

    // --- budget: resource groups, allocations, revenue items, extra-budget accounts ---------
    void orcamento()
    {
        Tabela fongrupo(tx_, QStringLiteral("FONGRUPO"), colunas("FONGRUPO FONGRUPODESC FONGRUPOTCE FONTIPO"));
        fongrupo({QStringLiteral("001"), QStringLiteral("Recursos Ordinários"), QStringLiteral("100"), 1});
        fongrupo({QStringLiteral("002"), QStringLiteral("Receitas de Impostos - Manutenção e Desenvolvimento do Ensino"), QStringLiteral("101"), 2});
        fongrupo({QStringLiteral("003"), QStringLiteral("Receitas de Impostos - Ações e Serviços Públicos de Saúde"), QStringLiteral("102"), 2});
        fongrupo({QStringLiteral("004"), QStringLiteral("Transferências do FUNDEB"), QStringLiteral("118"), 2});
        fongrupo({QStringLiteral("005"), QStringLiteral("Transferências do SUS - Atenção Básica"), QStringLiteral("114"), 2});
        fongrupo({QStringLiteral("006"), QStringLiteral("Transferências do Fundo Nacional de Assistência Social"), QStringLiteral("129"), 2});

        Tabela extra(tx_, QStringLiteral("EXTRA"), colunas("EXTRA EMPRESA BALCO BALCO_TCE DESCRICAO SALDO_INICIAL"));
        Tabela desdis(tx_, QStringLiteral("DESDIS"),
                      colunas("FICHA EMPRESA PODER ORGAO UNIDADE FUNCAO SUBFUNCAO PROGRAMA PROJATIV ACAO CATEC FONGRUPO FONCODIGO FONRO CODLO "
                              "EXTRA FICHA_EXTRA BALCO DOTAC"));
        Tabela recdis(tx_, QStringLiteral("RECDIS"), colunas("FICHA EMPRESA CODRE NOME EXTRA FICHA_EXTRA BALCO_TCE PREVISAO"));

        int ficha = 0;
        // Two allocations per unit for escala 1 to 10, three for 11 to 20, and so on. Each is
        // capped by the unit's own category count.
        const int porUnidade = 2 + (escala_ - 1) / 10;
        for (size_t u = 0; u < unidades_.size(); ++u) {
            const UnidadeGerada &un = unidades_[u];
            const OrgaoDemo &o = orgaoDaUnidade_[u];
            const UnidadeDemo &ud = unidadeDemo_[u];
            const int n = qMin<int>(porUnidade, int(ud.categorias.size()));
            for (int k = 0; k < n; ++k) {
                const QString catec = QLatin1String(ud.categorias[size_t(k)]);
                const bool investimento = catec.startsWith(QLatin1String("4."));
                // An investment category, one starting "4.", gets a leading 1 and any other a 2,
                // followed by a 3-digit u*10 + k + 1. Unit 4, second category: "2042".
                const QString projativ = QStringLiteral("%1%2").arg(investimento ? '1' : '2').arg(int(u) * 10 + k + 1, 3, 10, QLatin1Char('0'));
                ++ficha;
                desdis({ficha, un.empresa, un.poder, un.orgao, un.unidade, o.funcao, o.subfuncao, o.programa, projativ, projativ, catec, ud.fongrupo,
                        ud.fongrupo + QLatin1Char('0'), ud.fongrupo + QStringLiteral("000000"), un.codlo, QStringLiteral("N"), QVariant(), QVariant(),
                        reais(s_.valor(5000000, 250000000) / 100 * 100)});
                fichas_.push_back({ficha, un.empresa, un.poder, un.orgao, un.unidade, un.codlo, catec});
            }
        }

        // Extra-budget accounts: withholdings and unpaid balances, each used by an extra-budget
        // expense allocation and an extra-budget revenue item of the treasury unit.
        struct ContaExtra {
            // Entity number of the account; entity 2 accounts go to the chamber's unit and all
            // others to the treasury unit.
            int empresa;
            const char *balco;
            QString tce;  // empty: not related to the court's list yet
            QString descricao;
        };
        const std::vector<ContaExtra> contas = {
            {1, "218810", QStringLiteral("100030000"), QStringLiteral("Contribuição ao Regime Próprio de Previdência")},
            {1, "218811", QStringLiteral("100040000"), QStringLiteral("INSS - Contribuição do Servidor")},
            {1, "218812", QStringLiteral("100060000"), QStringLiteral("ISS Retido na Fonte")},
            {1, "218813", QStringLiteral("100070000"), QStringLiteral("IRRF - Imposto de Renda Retido")},
            {1, "218814", QString(), QStringLiteral("Consignações - Empréstimos Bancários")},
            // "10002" + year: the court's code of the unpaid balances of that year
            {1, "213110", QStringLiteral("10002%1").arg(ano_ - 1), QStringLiteral("Restos a Pagar Processados de %1").arg(ano_ - 1)},
            {2, "218820", QStringLiteral("200040000"), QStringLiteral("INSS - Contribuição do Servidor")},
            {2, "218821", QStringLiteral("200070000"), QStringLiteral("IRRF - Imposto de Renda Retido")},
        };
        int fichaReceita = 0;
        for (size_t i = 0; i < contas.size(); ++i) {
            const ContaExtra &c = contas[i];
            // The account and the allocation that spends it share their number, and the
            // allocation's managing unit is written without points (organ and unit at
            // characters 3-4 and 5-6), as the suite keeps them for extra-budget allocations.
            const int numero = ++ficha;
            // An empty court code is written as NULL rather than as an empty string.
            const QVariant tce = c.tce.isEmpty() ? QVariant() : QVariant(c.tce);
            extra({numero, c.empresa, QLatin1String(c.balco), tce, c.descricao, reais(s_.valor(0, 5000000))});
            // unidades_[1] is the treasury unit, so estrutura must produce at least two units.
            const UnidadeGerada &tesouraria = c.empresa == 2 ? unidades_.back() : unidades_[1];
            // Removing the points turns "01.02.01" into "010201".
            desdis({ficha, c.empresa, tesouraria.poder, tesouraria.orgao, tesouraria.unidade, QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString(tesouraria.codlo).remove(QLatin1Char('.')),
                    QStringLiteral("S"), numero, QLatin1String(c.balco), reais(0)});
            // Revenue items have their own numbering from 1: the eight accounts take items 1 to 8
            // and the budget revenues continue from 9.
            ++fichaReceita;
            // The revenue code is "9" plus the account number padded to nine digits: account 11
            // gives "9000000011".
            recdis({fichaReceita, c.empresa, QStringLiteral("9%1").arg(numero, 9, 10, QLatin1Char('0')), c.descricao, QStringLiteral("S"), numero,
                    tce, reais(0)});
        }

        struct Receita {
            int empresa;
            const char *codre;
            QString nome;
        };
        const std::vector<Receita> receitas = {
            {1, "1112500100", QStringLiteral("Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU")},
            {1, "1114511100", QStringLiteral("Imposto sobre Serviços de Qualquer Natureza - ISS")},
            {1, "1113034100", QStringLiteral("Imposto de Renda Retido na Fonte - Trabalho")},
            {1, "1718012100", QStringLiteral("Cota-Parte do Fundo de Participação dos Municípios - FPM")},
            {1, "1728011100", QStringLiteral("Cota-Parte do ICMS")},
            {1, "1751500100", QStringLiteral("Transferências do FUNDEB")},
            {1, "1321001100", QStringLiteral("Remuneração de Depósitos Bancários")},
            {3, "1713500100", QStringLiteral("Transferências de Recursos do SUS - Atenção Básica")},
        };
        // Each revenue's forecast is drawn in list order and rounded down to whole reais like the
        // allocations.
        for (const Receita &r : receitas)
            recdis({++fichaReceita, r.empresa, QLatin1String(r.codre), r.nome, QStringLiteral("N"), QVariant(), QVariant(),
                    reais(s_.valor(10000000, 900000000) / 100 * 100)});
    }

    // --- bank accounts --------------------------------------------------------------------
    void contas()
    {
        // There are no draws in VINGRUPO and VINCODIGO; only the DESCON rows consume draws.
        Tabela grupo(tx_, QStringLiteral("VINGRUPO"), colunas("VINGRUPO NOME"));
        grupo({QStringLiteral("001"), QStringLiteral("Recursos Livres")});
        grupo({QStringLiteral("002"), QStringLiteral("Recursos Vinculados")});
        Tabela codigo(tx_, QStringLiteral("VINCODIGO"), colunas("VINGRUPO VINCODIGO NOME"));
        codigo({QStringLiteral("001"), QStringLiteral("0001"), QStringLiteral("Recursos Ordinários")});
        codigo({QStringLiteral("002"), QStringLiteral("0101"), QStringLiteral("FUNDEB")});
        codigo({QStringLiteral("002"), QStringLiteral("0201"), QStringLiteral("Saúde - SUS")});
        codigo({QStringLiteral("002"), QStringLiteral("0301"), QStringLiteral("Previdência Própria")});

        Tabela descon(tx_, QStringLiteral("DESCON"),
                      colunas("CONTA EMPRESA BANCO AGENCIA CONTAC DTLAN SALDOINICIAL TIPO BALCO BALCO_TCE RECUR VINGRUPO VINCODIGO ORGAOCC UNIDADECC "
                              "ORGAO_TCE UNIDADE_TCE COD_RELACIONAMENTO_TCE"));
        struct Conta {
            int empresa;
            const char *banco, *balco, *recur, *vingrupo, *vincodigo;
            int relacionamento;
        };
        // Ledger codes beginning "3111" are the cash box, as the court's plan has them.
        const std::vector<Conta> lista = {
            {1, "000", "311110", "Caixa", "001", "0001", 1},      {1, "001", "111120", "FPM - Movimento", "001", "0001", 1},
            {1, "104", "111120", "FUNDEB 70%", "002", "0101", 2}, {1, "001", "312101", "Previdência RPPS", "002", "0301", 5},
            {2, "000", "311110", "Caixa", "001", "0001", 1},      {2, "104", "111120", "Duodécimo", "001", "0001", 1},
            {3, "001", "111120", "FMS - SUS", "002", "0201", 3},
        };
        for (size_t i = 0; i < lista.size(); ++i) {
            const Conta &c = lista[i];
            // The chamber uses its unit, the health fund the first unit of entity 3, and the city
            // hall the treasury unit.
            const UnidadeGerada &u = c.empresa == 2 ? unidades_.back() : c.empresa == 3 ? unidadeDaEmpresa(3) : unidades_[1];
            // The account number is the entity times 1000 plus the row's position plus one: the
            // fourth row, of entity 1, is "001004".
            const QString conta = zeros(c.empresa * 1000 + int(i) + 1, 6);
            // Bank "000" marks the cash box. Its agency and account number are left empty, and the
            // ternaries make sure no draws are spent on them.
            const bool caixa = QLatin1String(c.banco) == QLatin1String("000");
            // This braced list is evaluated left to right, so for a bank account the agency number
            // and digit are drawn before the account number and digit. They are followed by the
            // opening balance of 1000.00 to 900000.00 reais.
            descon({conta, c.empresa, QLatin1String(c.banco), caixa ? QString() : QStringLiteral("%1-%2").arg(s_.entre(100, 4999)).arg(s_.ate(10)),
                    caixa ? QString() : QStringLiteral("%1-%2").arg(s_.entre(10000, 99999)).arg(s_.ate(10)), QDate(ano_, 1, 1),
                    reais(s_.valor(100000, 90000000)), QStringLiteral("CM"), QLatin1String(c.balco), QVariant(), QString::fromUtf8(c.recur),
                    QLatin1String(c.vingrupo), QLatin1String(c.vincodigo), u.orgao, u.unidade, u.orgao, u.unidade, c.relacionamento});
            // Only the pension row has ledger code 312101, so contaRpps_ ends as that account's
            // number, which previdencia writes on each investment.
            if (QLatin1String(c.balco) == QLatin1String("312101"))
                contaRpps_ = conta;
        }
    }
    // Returns the first unit of the entity, or the first unit overall when the entity has none.
    const UnidadeGerada &unidadeDaEmpresa(int empresa) const
    {
        for (const UnidadeGerada &u : unidades_)
            if (u.empresa == empresa)
                return u;
        return unidades_.front();
    }

    // --- managers -------------------------------------------------------------------------
    void gestores()
    {
        Tabela gest(tx_, QStringLiteral("PRALM_GEST"), colunas("CODIGO CODLO CPF NOME INGRESSO VINCULO NOMEACAO NUMEXP DT_INICIO DT_FIM CARGO TIPO"));
        int codigo = 0;
        auto grava = [&](const UnidadeGerada &u, const Pessoa &p, const char *cargo, const char *tipo, const QDate &inicio, const QDate &fim) {
            // Cargo 00 is the mayor and 02 the chamber president. Elected heads are written with
            // ingress E and link L, all others with N and E.
            const bool eleito = QLatin1String(cargo) == QLatin1String("00") || QLatin1String(cargo) == QLatin1String("02");
            ++codigo;
            // The appointment number is the row code over the year, and the file number adds 40:
            // row 5 gives "005/Y" and "045/Y". A missing end date is written as NULL.
            gest({codigo, u.codlo, p.cpf, p.nome, eleito ? QStringLiteral("E") : QStringLiteral("N"),
                  eleito ? QStringLiteral("L") : QStringLiteral("E"), QStringLiteral("%1/%2").arg(codigo, 3, 10, QLatin1Char('0')).arg(ano_),
                  QStringLiteral("%1/%2").arg(codigo + 40, 3, 10, QLatin1Char('0')).arg(ano_), inicio, fim.isValid() ? QVariant(fim) : QVariant(),
                  QLatin1String(cargo), QLatin1String(tipo)});
        };
        const QDate inicio(ano_, 1, 1);
        QSet<int> empresasComResponsaveis;
        for (size_t i = 0; i < unidades_.size(); ++i) {
            const UnidadeGerada &u = unidades_[i];
            // Chamber units get 02, the first unit 00, health fund units 04 and the rest 03.
            const char *cargo = u.empresa == 2 ? "02" : i == 0 ? "00" : u.empresa == 3 ? "04" : "03";
            // A new person, and so new draws, is created only for the 03 case; the other cases
            // reuse the heads drawn in estrutura.
            const Pessoa ordenador = u.empresa == 2 ? presidenteCamara_ : i == 0 ? prefeito_ : u.empresa == 3 ? secretarioSaude_ : pessoa();
            if (u.orgao == QLatin1String("03") && u.unidade == QLatin1String("01")) {
                // A new education secretary takes office in March: a managers' file for that month.
                grava(u, ordenador, cargo, "1", inicio, QDate(ano_, 2, QDate(ano_, 2, 1).daysInMonth()));
                grava(u, pessoa(), cargo, "1", QDate(ano_, 3, 1), {});
            } else {
                grava(u, ordenador, cargo, "1", inicio, {});
            }
            // The set makes the two extra roles appear once per entity, on its first unit in
            // unidades_ order.
            if (!empresasComResponsaveis.contains(u.empresa)) {
                empresasComResponsaveis.insert(u.empresa);
                grava(u, pessoa(), "31", "2", inicio, {});
                grava(u, pessoa(), "30", "3", inicio, {});
            }
        }
    }

    // --- public works ---------------------------------------------------------------------
    void obras()
    {
        Tabela obra(tx_, QStringLiteral("PRALM_OBRA"),
                    colunas("CODIGO_OBR DATA_INI_OBR TIPO_OBR NUMERO_OBR UNI_ORCAMENTARIA_OBR DESCRICAO_OBR TIPO_EXEC_OBR DATA_TERMINO_OBR VALOR_OBR "
                            "REGISTRO_OBR REG_ENGENHEIRO_OBR NOME_ENGENHEIRO_OBR CPF_ENGENHEIRO_OBR DATA_INI_ENGENHEIRO_OBR CNPJ_EMP_ENGENHEIRO_OBR "
                            "NOME_EMP_ENGENHEIRO_OBR REG_EMP_OBR FONE_EMP_OBR ENDERECO_EMP_OBR CEP_EMP_OBR CIDADE_EMP_OBR UF_EMP_OBR ORGAO_OBR "
                            "DATA_PRESTACAO_OBR DATA_CAD_OBR"));
        const std::vector<QString> descricoes = {
            QStringLiteral("Construção de escola de ensino fundamental com seis salas de aula no distrito de Boa Esperança"),
            QStringLiteral("Pavimentação em pedra tosca da Rua São Sebastião e adjacências, no bairro Alto da Conceição"),
            QStringLiteral("Reforma e ampliação da Unidade Básica de Saúde Maria Gonçalves de Araújo"),
            QStringLiteral("Construção de passagem molhada sobre o riacho Jaguaribinho, na comunidade de Canaã"),
            QStringLiteral("Recuperação de estradas vicinais do sertão do Açude Velho")};
        const int quantas = 2 + (escala_ - 1) / 5;
        for (int i = 0; i < quantas; ++i) {
            const Pessoa engenheiro = pessoa();
            // Picks a firm by code and subtracts one to index credores_, so credores must have
            // produced at least one firm.
            const Credor &firma = credores_[size_t(s_.de(empresas_) - 1)];
            // Work i starts in month 1 + i % 12 on day 5 + i % 20. Work 0 starts on day 5 of
            // January and work 1 on day 6 of February.
            const int mes = 1 + i % 12;
            const QDate inicioObra = data(mes, 5 + i % 20);
            // The engineer, the firm and the value are drawn before the list. The ART, CREA,
            // CREA-CE, phone and address draws follow, in list order.
            const Centavos valor = s_.valor(15000000, 250000000);
            obra({i + 1,
                  inicioObra,
                  QStringLiteral("O"),
                  i + 1,
                  1,
                  descricoes[size_t(i) % descricoes.size()],
                  QStringLiteral("I"),
                  inicioObra.addMonths(8),
                  reais(valor),
                  QStringLiteral("ART %1").arg(s_.digitos(12)),
                  QStringLiteral("CE%1").arg(s_.digitos(8)),
                  engenheiro.nome,
                  engenheiro.cpf,
                  inicioObra.addYears(-3),
                  firma.documento,
                  firma.nome,
                  QStringLiteral("CREA-CE %1").arg(s_.digitos(6)),
                  telefone(),
                  endereco(),
                  QStringLiteral("63475000"),
                  municipio(),
                  QStringLiteral("CE"),
                  QStringLiteral("0103"),
                  inicioObra,
                  inicioObra.addDays(-10)});
            // Work codes run from 1, the same values as CODIGO_OBR; empenhos draws from them for
            // works commitments.
            obras_.push_back(i + 1);
        }
    }

    // A January commitment of the city hall (an investment where there is one) pays the first
    // work, so the demo month has a measurement of a work too; the transfers get their budget
    // rows.
    void medicaoDeJaneiro()
    {
        // Picks one January city-hall commitment with a positive value that has no work and is not
        // a payroll or element 14 commitment. A 4.4 category is preferred, then the lowest PKEMP,
        // and it is given the lowest work code. If no row matches, the subquery yields NULL and
        // nothing is updated.
        fb::Statement st(tx_, QStringLiteral("UPDATE DESPES SET CODOBRA = (SELECT MIN(CODIGO_OBR) FROM PRALM_OBRA) WHERE PKEMP = "
                                             "(SELECT FIRST 1 D.PKEMP FROM DESPES D JOIN DESDIS F ON F.FICHA = D.FICHA "
                                             "WHERE D.VADEM > 0 AND D.CODOBRA IS NULL AND D.PRALM_TIPOFOLHA IS NULL AND F.EMPRESA = 1 "
                                             "AND COALESCE(D.ELEMENTO, '') <> '14' AND D.DATAE BETWEEN ? AND ? "
                                             "ORDER BY CASE WHEN F.CATEC STARTING WITH '4.4' THEN 0 ELSE 1 END, D.PKEMP)"));
        // The parameters bound the search to the exercise's January: day 1 to day 31.
        st.setParam(0, data(1, 1));
        st.setParam(1, data(1, 31));
        st.execute();
        // Each transfer's function and unit: a budget row of the city hall, education first.
        fb::Statement transferencias(tx_, QStringLiteral("SELECT FICHA FROM RECDIS WHERE CODRE STARTING WITH '1721' OR CODRE STARTING WITH '1722' "
                                                         "ORDER BY FICHA"));
        transferencias.execute();
        // The revenue numbers are read in full first, so the SELECT is finished before the updates
        // run in the same transaction.
        std::vector<int> fichas;
        while (transferencias.next())
            fichas.push_back(transferencias.value(0).toInt());
        // Each update fills FICHA on one DESORC row of entity 1 that still has none. It prefers
        // function 12 and then the listed key order, so successive revenues take successive rows.
        // When none are left, the update touches nothing.
        for (int ficha : fichas) {
            // RDB$DB_KEY is Firebird's physical row key, used here to update exactly one row. The
            // power comes from the lowest matching power in TABUNIDADE.
            fb::Statement orc(tx_, QStringLiteral("UPDATE DESORC D SET FICHA = ?, PODER = (SELECT MIN(T.PODER) FROM TABUNIDADE T "
                                                  "WHERE T.ORGAO = D.ORGAO AND T.UNIDADE = D.UNIDADE) WHERE D.RDB$DB_KEY = "
                                                  "(SELECT FIRST 1 O.RDB$DB_KEY FROM DESORC O WHERE O.EMPRESA = 1 AND O.FICHA IS NULL "
                                                  "ORDER BY CASE WHEN O.FUNCAO = '12' THEN 0 ELSE 1 END, O.ORGAO, O.UNIDADE, O.FUNCAO, "
                                                  "O.SUBFUNCAO, O.PROGRAMA, O.PROJATIV, O.ACAO, O.CATEC, O.RDB$DB_KEY)"));
            orc.setParam(0, ficha);
            orc.execute();
        }
        // The suite keeps its own row of every work a commitment names.
        fb::Statement(tx_, QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, DATAINI) SELECT D.CODOBRA, MIN(D.DATAE) FROM DESPES D "
                                          "WHERE D.CODOBRA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADOBRA O WHERE O.SEQUENCIAL = D.CODOBRA) "
                                          "GROUP BY D.CODOBRA"))
            .execute();
    }

    // --- payroll: the nine payroll files and the types register ---------------------------
    void folha()
    {
        Tabela tipos(tx_, QStringLiteral("PRALM_FOLHA"), colunas("CATEC TIPO TIPO_FOLHA"));
        tipos({QStringLiteral("3.1.90.11.00"), QStringLiteral("F"), QStringLiteral("AN")});
        tipos({QStringLiteral("3.1.90.11.00"), QStringLiteral("F"), QStringLiteral("AC")});
        tipos({QStringLiteral("3.1.90.11.00"), QStringLiteral("F"), QStringLiteral("AD")});
        tipos({QStringLiteral("3.3.90.14.00"), QStringLiteral("D"), QStringLiteral("AN")});

        // For each unit, only the first allocation whose category is payroll is kept. Units
        // without one are left out, so unidadesFolha_ and fichasFolha_ stay parallel with one
        // entry per payroll unit.
        for (size_t u = 0; u < unidades_.size(); ++u)
            for (const Ficha &f : fichas_)
                if (f.codlo == unidades_[u].codlo && categoria(f.catec).natureza == Natureza::Folha) {
                    unidadesFolha_.push_back(int(u));
                    fichasFolha_.push_back(f);
                    break;
                }

        const std::vector<std::pair<const char *, const char *>> cbos = {{"411010", "Assistente Administrativo"},
                                                                         {"231210", "Professor"},
                                                                         {"322205", "Técnico de Enfermagem"},
                                                                         {"514320", "Auxiliar de Serviços Gerais"}};
        // Four agents for escala 1, ten for escala 2. This count is never below four, so desligado
        // and suspenso are different agents.
        const int quantos = 4 + 6 * (escala_ - 1);
        for (int i = 0; i < quantos; ++i) {
            Agente a;
            a.pessoa = pessoa();
            // Agents are dealt round-robin over the payroll units, so there must be at least one;
            // with two units, agents 0 and 2 share unit 0.
            a.unidade = i % int(unidadesFolha_.size());
            // The base pay is 1412.00 to 6500.00 reais. Only agents 0, 3, 6 and so on get a bonus,
            // of 200.00 to 1200.00, and that includes the first agent, whom suspenso names.
            a.base = s_.valor(141200, 650000);
            a.gratificacao = i % 3 == 0 ? s_.valor(20000, 120000) : 0;
            // Registration numbers are 1000 plus the agent's position, padded to seven digits:
            // agent 0 is "0001000".
            a.matricula = zeros(1000 + i, 7);
            a.cbo = QLatin1String(cbos[size_t(i) % cbos.size()].first);
            agentes_.push_back(a);
        }

        cadastroDaFolha();
        folhasMensais();
    }

    // What the payroll files say of an agent: the court's organ (our power) and budget unit
    // (our organ) of the agent's unit, and the pay items of the chamber, which begin with 2.
    const UnidadeGerada &unidadeDo(const Agente &a) const { return unidades_[size_t(unidadesFolha_[size_t(a.unidade)])]; }
    // The court's organ is our power code and the court's unit our organ code.
    QString orgaoTce(const Agente &a) const { return unidadeDo(a).poder; }
    QString unidadeTce(const Agente &a) const { return unidadeDo(a).orgaoTce; }
    QString itemBase(const Agente &a) const { return unidadeDo(a).empresa == 2 ? QStringLiteral("201") : QStringLiteral("101"); }
    QString itemGratificacao(const Agente &a) const { return unidadeDo(a).empresa == 2 ? QStringLiteral("202") : QStringLiteral("102"); }
    // Year plus two-digit month: month 7 gives "Y07".
    QString referencia(int mes) const { return QStringLiteral("%1%2").arg(ano_).arg(mes, 2, 10, QLatin1Char('0')); }
    QString municipioTce() const { return QString::number(CodigoMunicipioTce()); }
    // The budget version is the year followed by "00".
    QString versaoOrcamento() const { return QString::number(ano_) + QStringLiteral("00"); }
    // One agent leaves in June and comes back in September; another loses an item in August.
    const Agente &desligado() const { return agentes_.back(); }
    const Agente &suspenso() const { return agentes_.front(); }

    // The agents, the pay items and the changes of the year (files AP, IR, ER, CR, DS, RA, SR).
    void cadastroDaFolha()
    {
        const QString mun = municipioTce();
        const QString versao = versaoOrcamento();
        Tabela s951(
            tx_, QStringLiteral("SIM951"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME TPEXPENOME DTEXPENOME TIPOAMPARO "
                    "NUMEAMPARO DATAAMPARO DTPBAMPARO DTPOSSE MATRMUNICI SITUAFUNCI REGIMEJURI REGIMEPREV CODCBO CDCARGAGEN CARHORSEMA TPPISPASEP "
                    "CDPISPASEP NUIDENTAGE SGORGEXAGE TITELEIAGE STCIVILAGE GRINSTRAGE SEXOAGENTE NOMEAGENTE NOMEMAE NOMEPAI ENDEREAGEN FONEAGENTE "
                    "DTNASCAGEN NUDEPENDEN DTREFEDOCU"));
        const QString janeiro = referencia(1);
        for (const Agente &a : agentes_) {
            // Appointment dates fall in the fifteen years before the exercise, from ano_ - 15 to
            // ano_ - 1.
            const QDate posse = dataAleatoria(ano_ - 15, 15);
            const QString nomeMae = s_.de(kMulheres);
            const QString sobrenomeMae = s_.de(kSobrenomes);
            // The mother takes the agent's last word of name as her own last. section with -1
            // keeps only the last word, and with 1 keeps everything from the second word. So for
            // "Ana Lima Souza", the mother is "<name> <surname> Souza" and the father "<name> Lima
            // Souza".
            const QString mae = QStringLiteral("%1 %2 %3").arg(nomeMae, sobrenomeMae, a.pessoa.nome.section(QLatin1Char(' '), -1));
            const QString pai = QStringLiteral("%1 %2").arg(s_.de(kHomens), a.pessoa.nome.section(QLatin1Char(' '), 1));
            const QString rua = endereco();
            const QString moradia = QStringLiteral("%1, %2, %3").arg(rua, s_.de(kBairros), municipio());
            s951({QStringLiteral("951"),
                  mun,
                  versao,
                  orgaoTce(a),
                  unidadeTce(a),
                  a.pessoa.cpf,
                  QStringLiteral("C"),
                  QStringLiteral("J"),
                  QStringLiteral("%1/%2").arg(s_.entre(1, 300), 4, 10, QLatin1Char('0')).arg(posse.year()),
                  QStringLiteral("P"),
                  aaaammdd(posse.addDays(-20)),
                  QStringLiteral("L"),
                  QString::number(s_.entre(100, 900)),
                  aaaammdd(posse.addMonths(-6)),
                  aaaammdd(posse.addMonths(-6).addDays(1)),
                  aaaammdd(posse),
                  a.matricula,
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("2"),
                  a.cbo,
                  QStringLiteral("56"),
                  QStringLiteral("40"),
                  QStringLiteral("1"),
                  QStringLiteral("1%1").arg(s_.digitos(10)),
                  s_.digitos(10),
                  QStringLiteral("SSP/CE"),
                  s_.digitos(12),
                  s_.ate(2) ? QStringLiteral("C") : QStringLiteral("S"),
                  QStringLiteral("7"),
                  a.pessoa.mulher ? QStringLiteral("F") : QStringLiteral("M"),
                  a.pessoa.nome,
                  mae,
                  pai,
                  moradia,
                  telefone(),
                  aaaammdd(dataAleatoria(1960, 40)),
                  QString::number(s_.ate(4)),
                  janeiro});
        }

        // The pay items, created in January; the allowance "Abono" is extinguished in July.
        const QStringList colunasItem = colunas(
            "TPDOCUMENT CDPRALM CDITEMREMU TPITEMREMU DEITEMREMU TIPOAMPARO NUMEAMPARO DATAAMPARO DTPBAMPARO "
            "NUDECRETO DTDECRETO DTPBDECRET CLASSIITEM DTREFEDOCU");
        Tabela s954(tx_, QStringLiteral("SIM954"), colunasItem);
        Tabela s955(tx_, QStringLiteral("SIM955"), colunasItem);
        const std::vector<std::pair<QString, QString>> itens = {{QStringLiteral("101"), QStringLiteral("Vencimento Base")},
                                                                {QStringLiteral("102"), QStringLiteral("Gratificação de Função")},
                                                                {QStringLiteral("103"), QStringLiteral("Adicional de Insalubridade")},
                                                                {QStringLiteral("104"), QStringLiteral("Abono Pecuniário Temporário")},
                                                                {QStringLiteral("201"), QStringLiteral("Subsídio dos Vereadores")},
                                                                {QStringLiteral("202"), QStringLiteral("Verba de Representação da Mesa")}};
        // The law behind the items is dated 15 December of the year before, written as
        // "(Y-1)1215".
        const QString dataLei = QStringLiteral("%1%2").arg(ano_ - 1).arg(QStringLiteral("1215"));
        // All six items are created with January's reference, including the chamber's 201 and 202
        // that itemBase and itemGratificacao return.
        for (const auto &[codigo, descricao] : itens)
            s954({QStringLiteral("954"), mun, codigo, QStringLiteral("1"), descricao, QStringLiteral("L"), QStringLiteral("1120"), dataLei, dataLei,
                  QStringLiteral("015/%1").arg(ano_), dia(1, 5), dia(1, 6), QStringLiteral("1"), janeiro});
        s955({QStringLiteral("955"), mun, QStringLiteral("104"), QStringLiteral("1"), QStringLiteral("Abono Pecuniário Temporário"),
              QStringLiteral("L"), QStringLiteral("1187"), dia(6, 15), dia(6, 16), QStringLiteral("041/%1").arg(ano_), dia(6, 20), dia(6, 21),
              QStringLiteral("1"), referencia(7)});

        // Grants of the base item to every agent in January; one dismissal, one re-entry and
        // one suspension later in the year.
        Tabela s956(
            tx_, QStringLiteral("SIM956"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME CDITEMREMU NUEXPECONS TPEXPECONS "
                    "DTEXPECONS DTPBEXCONS DTREFEDOCU"));
        // Every agent's base item grant gets a drawn act number from 1 to 99, three digits over
        // the year.
        for (const Agente &a : agentes_)
            s956({QStringLiteral("956"), mun, versao, orgaoTce(a), unidadeTce(a), a.pessoa.cpf, QStringLiteral("C"), QStringLiteral("J"), a.matricula,
                  itemBase(a), QStringLiteral("%1/%2").arg(s_.entre(1, 99), 3, 10, QLatin1Char('0')).arg(ano_), QStringLiteral("P"), dia(1, 2),
                  dia(1, 3), janeiro});
        const Agente &desligado = this->desligado();
        Tabela s952(
            tx_, QStringLiteral("SIM952"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME NUEXPEDESL TPDESLIGA TPEXPEDESL "
                    "DTEXPEDESL DTPBEXDESL CDCPFPENSI NOMEPENSIO ENDEREPENS FONEPENSIO DTREFEDOCU"));
        // A plain dismissal (type E), so the pensioner fields are empty. It is dated in June, the
        // first month folhasMensais leaves this agent out.
        s952({QStringLiteral("952"), mun, versao, orgaoTce(desligado), unidadeTce(desligado), desligado.pessoa.cpf, QStringLiteral("C"),
              QStringLiteral("J"), desligado.matricula, QStringLiteral("077/%1").arg(ano_), QStringLiteral("E"), QStringLiteral("P"), dia(6, 10),
              dia(6, 11), QString(), QString(), QString(), QString(), referencia(6)});
        Tabela s953(
            tx_, QStringLiteral("SIM953"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME NUEXPEDESL NUEXPEREIN TPREINGRES "
                    "TPEXPEREIN DTEXPEREIN DTPBEXREIN TIPOAMPARO NUMEAMPARO DATAAMPARO DTPBAMPARO DTREFEDOCU"));
        // The re-entry cites the dismissal's act "077/Y", so the two rows match, and it is dated
        // in September, when the agent is paid again.
        s953({QStringLiteral("953"),
              mun,
              versao,
              orgaoTce(desligado),
              unidadeTce(desligado),
              desligado.pessoa.cpf,
              QStringLiteral("C"),
              QStringLiteral("J"),
              desligado.matricula,
              QStringLiteral("077/%1").arg(ano_),
              QStringLiteral("102/%1").arg(ano_),
              QStringLiteral("R"),
              QStringLiteral("P"),
              dia(9, 5),
              dia(9, 6),
              QStringLiteral("J"),
              QStringLiteral("0552"),
              dia(9, 1),
              dia(9, 2),
              referencia(9)});
        Tabela s957(
            tx_, QStringLiteral("SIM957"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME CDITEMREMU NUEXPESUSP TPEXPESUSP "
                    "DTEXPESUSP DTPBEXSUSP DTREFEDOCU"));
        const Agente &suspenso = this->suspenso();
        // The bonus is suspended in August, and folhasMensais stops paying it from that month.
        s957({QStringLiteral("957"), mun, versao, orgaoTce(suspenso), unidadeTce(suspenso), suspenso.pessoa.cpf, QStringLiteral("C"),
              QStringLiteral("J"), suspenso.matricula, itemGratificacao(suspenso), QStringLiteral("120/%1").arg(ano_), QStringLiteral("P"), dia(8, 3),
              dia(8, 4), referencia(8)});

        // January's own changes, so that the month writes every payroll file: a former agent who
        // died leaves a pensioner, another comes back, last year's meal allowance ends and an
        // agent's unhealthiness bonus is suspended. Fixed values: the random draws of the rest
        // of the demo stay as they were.
        const Agente &primeiro = agentes_.front();
        // 1 % size keeps the index in range even for a single agent. With the four or more agents
        // folha makes, this is always the second agent.
        const Agente &outro = agentes_[1 % agentes_.size()];
        s952({QStringLiteral("952"), mun, versao, orgaoTce(primeiro), unidadeTce(primeiro), QStringLiteral("52998224725"), QStringLiteral("C"),
              QStringLiteral("J"), QStringLiteral("0003/2011"), QStringLiteral("004/%1").arg(ano_), QStringLiteral("O"), QStringLiteral("P"), dia(1, 12),
              dia(1, 13), QStringLiteral("11144477735"), QStringLiteral("Maria das Graças Ferreira"),
              QStringLiteral("Rua Padre Cícero 200 Centro"), QStringLiteral("8835110000"), janeiro});
        s953({QStringLiteral("953"), mun, versao, orgaoTce(outro), unidadeTce(outro), QStringLiteral("39053344705"), QStringLiteral("C"),
              QStringLiteral("J"), QStringLiteral("0007/2015"), QStringLiteral("031/%1").arg(ano_ - 1), QStringLiteral("006/%1").arg(ano_),
              QStringLiteral("R"), QStringLiteral("P"), dia(1, 15), dia(1, 16), QStringLiteral("J"), QStringLiteral("0013"), dia(1, 10), dia(1, 11),
              janeiro});
        s955({QStringLiteral("955"), mun, QStringLiteral("105"), QStringLiteral("1"), QStringLiteral("Auxílio Alimentação Provisório"),
              QStringLiteral("L"), QStringLiteral("1190"), dia(1, 8), dia(1, 9), QStringLiteral("002/%1").arg(ano_), dia(1, 9), dia(1, 10),
              QStringLiteral("1"), janeiro});
        s957({QStringLiteral("957"), mun, versao, orgaoTce(outro), unidadeTce(outro), outro.pessoa.cpf, QStringLiteral("C"), QStringLiteral("J"),
              outro.matricula, QStringLiteral("103"), QStringLiteral("008/%1").arg(ano_), QStringLiteral("P"), dia(1, 20), dia(1, 21), janeiro});
    }

    // Monthly payrolls (files FP and AF): one sheet per payroll unit, the agents' items under
    // it. The sheet's total becomes the payroll commitment of the unit for the month, so the
    // payroll file and the liquidations agree.
    void folhasMensais()
    {
        const QString mun = municipioTce();
        const QString versao = versaoOrcamento();
        Tabela s958(
            tx_, QStringLiteral("SIM958"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE DTCOMPFPAG TPFOPAGAME DTEMISFPAG DTREFEDOCU TTPROVORCA TTDEDUCOES TTPROVEXTR "
                    "VAL_BCALC_RPPS VAL_CONSIG_RPPS VAL_PATRON_RPPS PER_BENEF_RPPS PER_PATRON_RPPS"));
        Tabela s959(
            tx_, QStringLiteral("SIM959"),
            colunas("TPDOCUMENT CDPRALM DTVERORCA CDORGAO CDUNIDADE DTCOMPFPAG TPFOPAGAME DTEMISFPAG CDCPFAGENT FRMINGRESS TIPOVINCUL NUEXPENOME "
                    "CDITEMREMU VLITEMREMU CLASSIITEM DTREFEDOCU CARGA_HORARIA"));
        // One slot per payroll unit and month at u * 12 + mes - 1, so unit 2 in March is slot 26.
        // A slot stays zero when the unit has no agent that month.
        totalFolha_.assign(unidadesFolha_.size() * 12, 0);
        for (int mes = 1; mes <= 12; ++mes) {
            const QString ref = referencia(mes);
            const QString emissao = aaaammdd(data(mes, 25));
            for (size_t u = 0; u < unidadesFolha_.size(); ++u) {
                Centavos total = 0;
                const Agente *primeiro = nullptr;
                for (const Agente &a : agentes_) {
                    // The dismissed agent is left out of months 6, 7 and 8, between the June
                    // dismissal and the September re-entry.
                    if (size_t(a.unidade) != u || (&a == &desligado() && mes >= 6 && mes < 9))
                        continue;
                    // The unit's first paid agent supplies the organ and unit written on the
                    // sheet.
                    primeiro = primeiro ? primeiro : &a;
                    // Each item is written and added to total in one place, so the sheet's total
                    // is always the sum of its item rows.
                    auto item = [&](const QString &codigo, Centavos valor) {
                        s959({QStringLiteral("959"), mun, versao, orgaoTce(a), unidadeTce(a), ref, QStringLiteral("AN"), emissao, a.pessoa.cpf,
                              QStringLiteral("C"), QStringLiteral("J"), a.matricula, codigo, reaisTexto(valor), QStringLiteral("1"), ref,
                              QStringLiteral("40")});
                        total += valor;
                    };
                    item(itemBase(a), a.base);
                    if (a.gratificacao > 0 && !(&a == &suspenso() && mes >= 8))
                        item(itemGratificacao(a), a.gratificacao);
                }
                // A unit with no paid agent that month writes no sheet, and its slot stays zero.
                if (!primeiro)
                    continue;
                // The 11% servant and 14% employer contributions use integer division, which
                // truncates. A total of 123457 gives 13580 and 17283.
                const Centavos deducoes = total * 11 / 100;
                s958({QStringLiteral("958"), mun, versao, orgaoTce(*primeiro), unidadeTce(*primeiro), ref, QStringLiteral("AN"), emissao, ref,
                      reaisTexto(total), reaisTexto(deducoes), QStringLiteral("0.00"), reaisTexto(total), reaisTexto(deducoes),
                      reaisTexto(total * 14 / 100), QStringLiteral("11.00"), QStringLiteral("14.00")});
                totalFolha_[u * 12 + size_t(mes - 1)] = total;
            }
        }
    }

    // --- commitments, liquidations, items, payments, payment orders, daily allowances -----
    void empenhos()
    {
        Tabela despes(tx_, QStringLiteral("DESPES"), colunas("PKEMP NEMPG FICHA CODIF DATAE VADEM CATEC ELEMENTO PRALM_TIPOFOLHA CODOBRA HISTORICO"));
        Tabela desliq(tx_, QStringLiteral("DESLIQ"), colunas("PKEMP NUMSUB DATAE VADEM NUMSUBA PRALM_TIPOFOLHA HISTORICO"));
        Tabela item(tx_, QStringLiteral("DESLIQ_ITEM"), colunas("PKEMP NUMLIQ ITEM DESCR UND QTD CADPRO VLUNIT VLTOTAL"));
        Tabela dessub(tx_, QStringLiteral("DESSUB"), colunas("PKEMP NUMSUB NUMLIQ DTPAG VADEM"));
        Tabela subord(tx_, QStringLiteral("SUBORD"), colunas("PKEMP NUMSUB ORDPG DATA"));
        Tabela diaria(tx_, QStringLiteral("PRALM_DIARIA"),
                      colunas("PKEMP NUMSUB CPF PORTARIA DT_PORTARIA MOTIVO CIDADE UF DT_SAIDA DT_CHEGADA QTD VLR_UNI VLR_TOTAL DT_EMISSAO NOME "
                              "HORA_SAIDA HORA_CHEGADA MATRICULA"));

        // These counters run across the whole method, payroll included, so which rows are skipped
        // or reversed depends on every row written before.
        int pkemp = 0, ordem = 0, liquidacoes = 0, pagamentos = 0, portaria = 0;
        // operator[] starts an unseen entity at 0, so each entity's commitments are numbered from
        // 1.
        std::map<int, int> numero;  // next commitment number per entity

        // numsub is the caller's own counter and gets one increment per DESSUB row. Every 13th
        // payment is only scheduled: it has a NULL date and no payment order. Every 17th is paid
        // and then reversed with a negative row two days later. The 13 test runs first, so a
        // payment that is both is only scheduled.
        auto paga = [&](int pk, int &numsub, int numliq, const QDate &quando, Centavos valor) {
            ++pagamentos;
            ++numsub;
            if (pagamentos % 13 == 0) {  // scheduled only: not a payment yet
                dessub({pk, numsub, numliq, QVariant(), reais(valor)});
                return;
            }
            dessub({pk, numsub, numliq, quando, reais(valor)});
            subord({pk, numsub, ++ordem, quando});
            if (pagamentos % 17 == 0) {  // paid by mistake and reversed a few days later
                ++numsub;
                dessub({pk, numsub, numliq, limitaAoAno(quando.addDays(2)), reais(-valor)});
            }
        };

        // Payroll: one commitment per payroll unit and month, liquidated on the 25th and paid
        // on the last working days of the month.
        for (int mes = 1; mes <= 12; ++mes) {
            for (size_t u = 0; u < fichasFolha_.size(); ++u) {
                const Centavos total = totalFolha_[u * 12 + size_t(mes - 1)];
                if (total == 0)
                    continue;
                const Ficha &f = fichasFolha_[u];
                const int pk = ++pkemp;
                const QString historico = QStringLiteral("Folha de pagamento de %1/%2 - %3")
                                              .arg(mes, 2, 10, QLatin1Char('0'))
                                              .arg(ano_)
                                              .arg(unidades_[size_t(unidadesFolha_[u])].nome);
                // The element is characters 7 and 8 of the category, so "3.1.90.11.00" gives "11".
                despes({pk, ++numero[f.empresa], f.ficha, credorFolha_, data(mes, 20), reais(total), f.catec, f.catec.mid(7, 2), QStringLiteral("AN"),
                        QVariant(), historico});
                desliq({pk, 1, data(mes, 25), reais(total), QVariant(), QStringLiteral("AN"), historico});
                ++liquidacoes;
                int numsub = 0;
                paga(pk, numsub, 1, data(mes, 28), total);
            }
        }

        // Other commitments: every allocation once, then at random. Their values are what
        // their invoices add up to, liquidated in one or two parts.
        std::vector<const Ficha *> outras;
        for (const Ficha &f : fichas_)
            if (categoria(f.catec).natureza != Natureza::Folha)
                outras.push_back(&f);
        // With escala 1, every allocation gets exactly one commitment. Each step beyond adds 40
        // more, on allocations drawn at random.
        const int quantos = int(outras.size()) + 40 * (escala_ - 1);
        for (int i = 0; i < quantos; ++i) {
            const Ficha &f = i < int(outras.size()) ? *outras[size_t(i)] : *s_.de(outras);
            const Categoria &cat = categoria(f.catec);
            const bool diarias = cat.natureza == Natureza::Diaria;
            // Daily allowances and services of natural persons go to a person creditor; every
            // other nature goes to a firm.
            const bool pessoaFisica = diarias || cat.natureza == Natureza::ServicoPF;
            const int codif = pessoaFisica ? s_.de(pessoas_) : s_.de(empresas_);
            const Credor &credor = credores_[size_t(codif - 1)];
            // Commitment i falls in month 1 + i % 12, on a drawn day from 1 to 20.
            const QDate dataEmpenho = data(1 + i % 12, s_.entre(1, 20));

            int dias = 0;
            Centavos valorDiaria = 0;
            std::vector<Parcela> parcelas;
            if (diarias) {
                // One to four days at 150.00, 250.00 or 350.00 reais a day. Three days at 25000
                // centavos make a single part of 75000, with no invoice items.
                dias = s_.entre(1, 4);
                valorDiaria = 15000 + 10000 * s_.ate(3);
                parcelas.push_back({dias * valorDiaria, {}});
            } else if (cat.natureza == Natureza::Patronal) {
                // Employer contributions are one part drawn within the category's bounds, also
                // without items.
                parcelas.push_back({s_.valor(cat.minimo, cat.maximo), {}});
            } else {
                // One or two invoices, each becoming one liquidation.
                const int partes = 1 + s_.ate(2);
                for (int p = 0; p < partes; ++p)
                    parcelas.push_back(notaFiscal(cat.natureza));
            }
            Centavos liquidar = 0;
            for (const Parcela &p : parcelas)
                liquidar += p.valor;
            // Positions 6, 13, 20 and so on, never daily allowances. The commitment is raised by a
            // ninth of what is liquidated, so the annulled share is a tenth of the commitment:
            // liquidating 90000 commits 100000 and annuls 10000.
            const bool anulacao = !diarias && i % 7 == 6;  // a tenth of the commitment is annulled
            const Centavos anulado = anulacao ? liquidar / 9 : 0;

            const int pk = ++pkemp;
            const int nempg = ++numero[f.empresa];
            const QString historico = diarias ? QStringLiteral("Diárias a %1 para viagem a serviço do município").arg(credor.nome)
                                              : QStringLiteral("%1 - %2").arg(cat.nome, unidades_[size_t(indiceUnidade(f.codlo))].nome);
            despes({pk, nempg, f.ficha, codif, dataEmpenho, reais(liquidar + anulado), f.catec, f.catec.mid(7, 2), QVariant(),
                    cat.natureza == Natureza::Obra ? QVariant(s_.de(obras_)) : QVariant(), historico.left(255)});
            if (anulacao)
                despes({++pkemp, nempg, f.ficha, codif, limitaAoAno(dataEmpenho.addDays(15)), reais(-anulado), f.catec, f.catec.mid(7, 2), QVariant(),
                        QVariant(), QStringLiteral("Anulação parcial do empenho %1").arg(nempg)});

            // Liquidations and their reversals share numsub, while payments count apart in
            // numsubPagamento.
            int numsub = 0, numsubPagamento = 0;
            QDate quando = dataEmpenho;
            for (const Parcela &parcela : parcelas) {
                // Each part's date moves on 0 to 6 days from the previous one, so parts are in
                // date order, capped at 31 December.
                quando = limitaAoAno(quando.addDays(s_.entre(0, 6)));
                const int numliq = ++numsub;
                desliq({pk, numliq, quando, reais(parcela.valor), QVariant(), QVariant(), historico.left(255)});
                ++liquidacoes;
                int n = 0;
                for (const ItemNota &it : parcela.itens)
                    item({pk, numliq, ++n, it.produto->descricao, it.produto->unidade, it.quantidade, it.produto->ncm, reais(it.preco),
                          reais(it.preco * it.quantidade)});

                if (diarias) {
                    // The trip leaves dias + 2 days before the liquidation and returns dias days
                    // later. The ordinance is issued five days before leaving.
                    const QDate saida = quando.addDays(-dias - 2);
                    ++portaria;
                    // The ordinance number rises with each allowance and picks the destination.
                    // Ordinance 2 goes to index 2, Brasília, which ufDestino gives as DF.
                    diaria({pk, numliq, credor.documento, QStringLiteral("%1/%2").arg(portaria, 3, 10, QLatin1Char('0')).arg(ano_), saida.addDays(-5),
                            QStringLiteral("Participação em capacitação promovida pelo Tribunal de Contas, com deslocamento a %1")
                                .arg(cidadeDestino(portaria)),
                            cidadeDestino(portaria), ufDestino(portaria), saida, saida.addDays(dias), dias, reais(valorDiaria), reais(parcela.valor),
                            saida.addDays(-5), credor.nome, QTime(7, 0), QTime(18, 30), zeros(2000 + portaria, 7)});
                } else if (liquidacoes % 11 == 0) {  // the liquidation was reversed: nothing to pay
                    // NUMSUBA points the negative row back to the liquidation it cancels; continue
                    // then skips the payment.
                    desliq({pk, ++numsub, limitaAoAno(quando.addDays(1)), reais(-parcela.valor), numliq, QVariant(),
                            QStringLiteral("Estorno da liquidação %1").arg(numliq)});
                    continue;
                }
                // Payments are numbered on their own; NUMLIQ names the liquidation they pay.
                paga(pk, numsubPagamento, numliq, limitaAoAno(quando.addDays(s_.entre(0, 5))), parcela.valor);
            }
        }
    }

    // One invoice: one to three different products of the category's catalogue.
    Parcela notaFiscal(Natureza natureza)
    {
        // Built once, on the first call, for the seven natures listed. at() throws
        // std::out_of_range for any other nature, but empenhos sends no allowance,
        // employer-contribution or payroll nature here.
        static const std::map<Natureza, std::vector<ItemCatalogo>> catalogos = [] {
            std::map<Natureza, std::vector<ItemCatalogo>> m;
            for (Natureza n : {Natureza::Material, Natureza::Passagem, Natureza::ServicoPF, Natureza::ServicoPJ, Natureza::Tecnologia, Natureza::Obra,
                               Natureza::Equipamento})
                m[n] = catalogoDe(n);
            return m;
        }();
        const std::vector<ItemCatalogo> &produtos = catalogos.at(natureza);
        Parcela p{0, {}};
        const int primeiro = s_.ate(int(produtos.size()));
        // One to three items, never more than the catalogue holds.
        const int quantos = qMin<int>(1 + s_.ate(3), int(produtos.size()));
        for (int k = 0; k < quantos; ++k) {
            const ItemCatalogo &produto = produtos[size_t((primeiro + k) % int(produtos.size()))];
            const int quantidade = s_.entre(1, produto.quantidadeMaxima);
            const Centavos preco = s_.valor(produto.precoMinimo, produto.precoMaximo);
            p.itens.push_back({&produto, quantidade, preco});
            p.valor += preco * quantidade;
        }
        return p;
    }
    // Returns the position of the unit with this code, or 0 when no unit matches.
    int indiceUnidade(const QString &codlo) const
    {
        for (size_t i = 0; i < unidades_.size(); ++i)
            if (unidades_[i].codlo == codlo)
                return int(i);
        return 0;
    }
    static QString cidadeDestino(int n)
    {
        static const QStringList cidades = {QStringLiteral("Fortaleza"), QStringLiteral("Juazeiro do Norte"), QStringLiteral("Brasília"),
                                            QStringLiteral("Sobral"), QStringLiteral("Iguatu")};
        // The city cycles with n through the five names: 1 is Juazeiro do Norte, 2 Brasília, 5
        // Fortaleza again.
        return cidades.at(n % cidades.size());
    }
    // The state is DF exactly when cidadeDestino picks index 2, Brasília, and CE for the other
    // four cities.
    static QString ufDestino(int n) { return n % 5 == 2 ? QStringLiteral("DF") : QStringLiteral("CE"); }

    // --- pension fund ---------------------------------------------------------------------
    // Dated in January, the month the demo generates: every pension-fund file is written then.
    void previdencia()
    {
        Tabela leg(tx_, QStringLiteral("RPPS_LEGISLACAO"), colunas("NUM_INSTR_LEGAL DATA_PUBL FUNCAO EMENTA TIPO NUM_LEGIS_REVOG DATA_LEGIS_REVOG"));
        leg({512, QDate(2005, 6, 20), QStringLiteral("1"),
             QStringLiteral("Institui o Regime Próprio de Previdência Social dos servidores públicos do Município de %1 e dá outras providências.")
                 .arg(municipio()),
             QStringLiteral("L"), QVariant(), QVariant()});
        leg({1034, QDate(ano_, 3, 10), QStringLiteral("2"),
             QStringLiteral("Reestrutura o Instituto de Previdência Municipal e altera as alíquotas de contribuição."), QStringLiteral("L"),
             QVariant(), QVariant()});
        leg({45, QDate(ano_, 1, 15), QStringLiteral("2"), QStringLiteral("Cria o Comitê de Investimentos do RPPS e aprova o seu regimento interno."),
             QStringLiteral("D"), QVariant(), QVariant()});

        const QString cpfGestor = cpfFormatado(gestorFundo_.cpf);
        Tabela comite(tx_, QStringLiteral("RPPS_COMITE"),
                      colunas("COD_COMITE ENTIDADE DATA_CRIACAO CPF_GESTOR NUM_INSTR_LEGAL NUM_INSTR_LEGAL_EXTINCAO DATA_EXTINCAO DATA_REF"));
        comite({1, 1, QDate(ano_, 1, 20), cpfGestor, 45, QVariant(), QVariant(), QDate(ano_, 1, 31)});
        Tabela membroComite(
            tx_, QStringLiteral("RPPS_COMITE_MEMBROS"),
            colunas(
                "COD_MEMBRO COD_COMITE CPF NOME ENDERECO EMAIL TELEFONE DATA_ADMISSAO DATA_DEMISSAO NUM_INSTR_LEGAL DATA_PUBL_EXTINCAO DATA_REF"));
        Tabela conselho(
            tx_, QStringLiteral("RPPS_CONSELHO"),
            colunas("COD_CONSELHO ENTIDADE DATA_CRIACAO CPF_GESTOR NUM_INSTR_LEGAL TIPO_CONSELHO DATA_EXTINCAO NUM_INSTR_LEGAL_EXTINCAO DATA_REF"));
        conselho({1, 1, QDate(2005, 8, 1), cpfGestor, 512, QStringLiteral("F"), QVariant(), QVariant(), QDate(ano_, 1, 31)});
        conselho({2, 1, QDate(2005, 8, 1), cpfGestor, 512, QStringLiteral("A"), QVariant(), QVariant(), QDate(ano_, 1, 31)});
        Tabela membroConselho(tx_, QStringLiteral("RPPS_CONSELHO_MEMBROS"),
                              colunas("COD_MEMBROS COD_CONSELHO CPF TIPO_REPRES NOME ENDERECO EMAIL TELEFONE DATA_ADMISSAO DATA_DEMISSAO DATA_REF"));
        // The e-mail is the person's first name in capitals at the municipal domain.
        auto email = [](const Pessoa &p) { return QStringLiteral("%1@SJJ.CE.GOV.BR").arg(p.nome.section(QLatin1Char(' '), 0, 0).toUpper()); };
        // Three committee members, all with committee code 1.
        for (int i = 1; i <= 3; ++i) {
            const Pessoa p = pessoa();
            membroComite({i, 1, cpfFormatado(p.cpf), p.nome, endereco(), email(p), telefone(), QDate(ano_, 1, 20), QVariant(), 45, QVariant(),
                          QDate(ano_, 1, 31)});
        }
        const char *representacoes[] = {"1", "3", "4", "1", "2", "3"};
        // Members 0 to 2 go to council 1 and members 3 to 5 to council 2, each numbered 1 to 3
        // within its council.
        for (int i = 0; i < 6; ++i) {
            const Pessoa p = pessoa();
            membroConselho({i % 3 + 1, i / 3 + 1, cpfFormatado(p.cpf), QLatin1String(representacoes[i]), p.nome, endereco(), email(p), telefone(),
                            QDate(ano_ - 1, 8, 1), QVariant(), QDate(ano_, 1, 31)});
        }

        Tabela invest(
            tx_, QStringLiteral("RPPS_INVESTIMENTO"),
            colunas(
                "COD_INVEST ENTIDADE COD_CONTA CNPJ_FUNDO DATA_REF DESCR_INVEST ALOCACAO VALOR_APLIC VALOR_RESGATE VALOR_RENDIMENTO SALDO_ATUAL"));
        // Each of the two funds gets twelve rows, one per month end, and the balance is carried
        // from month to month.
        for (size_t f = 0; f < fundos_.size(); ++f) {
            const Credor &fundo = credores_[size_t(fundos_[f] - 1)];
            Centavos saldo = s_.valor(50000000, 300000000);
            for (int mes = 1; mes <= 12; ++mes) {
                // The return is 0.3% to 1.2% of the balance before the month's movements: a
                // balance of 100000000 at rate 5 earns 500000.
                const Centavos aplicado = s_.valor(0, 5000000), resgatado = s_.valor(0, 2000000), rendimento = saldo * s_.entre(3, 12) / 1000;
                saldo += aplicado - resgatado + rendimento;
                // The first fund is written with allocation 102 and the second with 104; both cite
                // the pension account from contas.
                invest({int(f) + 1, 1, contaRpps_, cnpjFormatado(fundo.documento), data(mes, 31), fundo.nome,
                        f == 0 ? QStringLiteral("102") : QStringLiteral("104"), reais(aplicado), reais(resgatado), reais(rendimento), reais(saldo)});
            }
        }

        Tabela parc(
            tx_, QStringLiteral("RPPS_PARCELAMENTO"),
            colunas("NUMERO_LEI ENTIDADE DATA_PUBL NUMERO_TERMO DATA_TERMO COMPET_PARC VALOR_PARCELA NUMERO_TERMO_REVOG DATA_REF DATA_REVOG_PARC"));
        // An installment plan set by a law of two years before for the contributions of three
        // years before, with one monthly installment drawn between 15000.00 and 40000.00 reais.
        parc({QStringLiteral("1102/%1").arg(ano_ - 2), 1, QDate(ano_ - 2, 11, 5), QStringLiteral("003/%1").arg(ano_ - 2), QDate(ano_ - 2, 12, 1),
              QStringLiteral("Contribuições patronais das competências de janeiro a dezembro de %1, em 60 parcelas.").arg(ano_ - 3),
              reais(s_.valor(1500000, 4000000)), QVariant(), QDate(ano_, 1, 31), QVariant()});

        Tabela aloca(
            tx_, QStringLiteral("RPPS_ALOCACAO_RECURSOS"),
            colunas("ENTIDADE DATA_APROV PERC_TES_NAC PERC_TIT_TN PERC_OPER_COMPROM PERC_RENDAFIXA_REF PERC_RENDA_FIXA PERC_POUPANCA "
                    "PERC_DIREITOS_CRED_ABERTO PERC_DIREITOS_CRED_FECHADO PERC_RENDA_FIXA_PRIVADO PERC_ACOES_REFER PERC_IND_REFER_ACOES PERC_ACOES "
                    "PERC_MULTIMERCADO PERC_PARTICIPACOES PERC_IMOBILIARIO PERC_OUTROS_INVESTIMENTOS DATA_REF"));
        // The sixteen percentages add up to exactly 100.
        aloca({1, QDate(ano_ - 1, 12, 15), 20.0, 35.0, 0.0, 15.0, 10.0, 0.0, 2.5, 0.0, 2.5, 5.0, 3.0, 4.0, 3.0, 0.0, 0.0, 0.0, QDate(ano_, 1, 31)});
    }

    // The accountant and the advisor are drawn last of all. Their two CNPJs are still kept
    // distinct from every earlier document through usados_.
    void responsaveis()
    {
        const Pessoa contador = pessoa(), assessor = pessoa();
        Tabela resp(
            tx_, QStringLiteral("PRALM_RESP"),
            colunas(
                "CODIGO GESTOR_CPF GESTOR_NOME GESTOR_CARGO CONT_CPF CONT_CRC CONT_NOME EMP_CNPJ EMP_NOME INF_CPF INF_NOME INF_CNPJ INF_EMPRESA"));
        // The accountant's registration is "CE", six drawn digits and "O".
        resp({1, prefeito_.cpf, prefeito_.nome, QStringLiteral("00"), contador.cpf, QStringLiteral("CE%1O").arg(s_.digitos(6)), contador.nome,
              novoDocumento(8, false), QStringLiteral("Assessoria Contábil Magalhães & Simões Ltda"), assessor.cpf, assessor.nome,
              novoDocumento(8, false), QStringLiteral("Tecnologia Jaguaribana de Sistemas Públicos Ltda")});
    }

    // Declared first, so it exists before the other members; every row and statement of the
    // generator goes through it.
    fb::Transaction tx_;
    int ano_, escala_;
    Sorteio s_;
    // Every CPF and CNPJ novoDocumento has returned, people and firms together, so a document is
    // never given twice.
    QSet<QString> usados_;
    Pessoa prefeito_, presidenteCamara_, secretarioSaude_, gestorFundo_;
    // Unformatted CNPJ digits by entity number, 1 to 3.
    std::map<int, QString> cnpjEmpresa_;
    std::vector<UnidadeGerada> unidades_;
    std::vector<OrgaoDemo> orgaoDaUnidade_;
    std::vector<UnidadeDemo> unidadeDemo_;
    std::vector<Credor> credores_;
    // Creditor codes of people, firms and funds, and the work codes. Each must be non-empty where
    // s_.de draws from it.
    std::vector<int> pessoas_, empresas_, fundos_, obras_;
    int credorFolha_ = 0;
    // fichasFolha_ runs parallel to unidadesFolha_, with one payroll allocation per payroll unit.
    std::vector<Ficha> fichas_, fichasFolha_;
    std::vector<int> unidadesFolha_;
    std::vector<Agente> agentes_;
    // Payroll totals in centavos indexed as unit * 12 + month - 1; folhasMensais writes them and
    // empenhos reads them.
    std::vector<Centavos> totalFolha_;
    QString contaRpps_;
};

}  // namespace

// Checks the arguments before anything is written. A scale below 1 or a year outside the demo
// range throws std::invalid_argument, and otherwise one generator builds and commits the whole
// database.
void GeraBaseDemo(fb::Connection &conn, int ano, int escala)
{
    if (escala < 1)
        throw std::invalid_argument("escala deve ser 1 ou mais");
    if (ano < kPrimeiroAnoDemo || ano > kUltimoAnoDemo)
        throw std::invalid_argument(QStringLiteral("ano fora do intervalo %1-%2").arg(kPrimeiroAnoDemo).arg(kUltimoAnoDemo).toStdString());
    Gerador(conn, ano, escala).gera();
}

}  // namespace demo
