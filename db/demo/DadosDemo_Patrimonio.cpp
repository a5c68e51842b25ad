// The demo municipality's assets: streets and districts, one destination per unit of the local
// structure with two sectors each, furniture, equipment, vehicles and buildings incorporated in
// the three years before the exercise and in every month of it, a revaluation or a write-off
// in every month, and assets that have since moved to a sector of another unit.
#include "DadosDemo_Partes.h"

#include "DadosDemo.h"
#include "DadosDemo_Catalogo.h"

#include <QDate>

#include <random>

namespace demo {

namespace {

struct Modelo {
    const char *descricao;
    const char *tipo;  // the court's kind of asset
    int valorMinimo, valorMaximo;  // reais
    int vidaUtil;  // years
};

const Modelo kModelos[] = {
    {"Mesa de escritório em MDF com gaveteiro de três gavetas", "1", 450, 1200, 10},
    {"Cadeira giratória com braços e regulagem de altura", "1", 280, 750, 10},
    {"Computador desktop processador de 4 núcleos, 8 GB de memória", "2", 2800, 4800, 5},
    {"Impressora multifuncional laser monocromática", "2", 1500, 3200, 5},
    {"Condicionador de ar split 12.000 BTUs", "2", 1900, 3400, 10},
    {"Veículo utilitário cabine simples 1.4 flex", "3", 78000, 96000, 8},
    {"Ambulância de simples remoção tipo A", "3", 185000, 240000, 8},
    {"Geladeira para conservação de vacinas 280 litros", "2", 5200, 8900, 10},
    {"Estante de aço com seis prateleiras", "1", 320, 680, 10},
};

const char *const kRuas[] = {"Rua Coronel Antônio Simões", "Avenida Dom Aureliano Matos", "Rua Padre Cícero",
                             "Travessa São Benedito", "Rua Senador Pompeu", "Rua José de Alencar"};
const char *const kBairros[] = {"Centro", "Alto da Boa Vista", "São Sebastião", "Vila Nova"};
const char *const kImoveis[] = {"Prédio da Escola Municipal de Ensino Fundamental", "Posto de Saúde da Família",
                                "Galpão do almoxarifado central", "Terreno urbano destinado à creche municipal"};

class Patrimonio {
public:
    Patrimonio(fb::Transaction &tx, int ano, int escala) : tx_(tx), ano_(ano), escala_(escala), g_(unsigned(ano) * 31u + 7u) {}

    void gera()
    {
        enderecos();
        setores();
        cartorio_ = cartorio();
        // Three years before the exercise, then every month of it.
        for (int a = ano_ - 3; a < ano_; ++a)
            for (int i = 0; i < 3 * escala_; ++i)
                bem(dataDoAno(a));
        for (int mes = 1; mes <= 12; ++mes) {
            for (int i = 0; i < 2 * escala_; ++i)
                bem(QDate(ano_, mes, entre(1, 28)));
            if (mes == 3 || mes == 8)
                imovel(QDate(ano_, mes, entre(1, 28)));
        }
        for (int i = 0; i < 3; ++i)
            imovel(dataDoAno(ano_ - 3 + i));
        // A revaluation in the odd months, a write-off in the even ones, of assets bought before.
        for (int mes = 1; mes <= 12; ++mes) {
            const Bem &b = anteriores_[size_t(mes - 1) % anteriores_.size()];
            const bool reavalia = mes % 2 == 1;
            const QDate data(ano_, mes, entre(1, 28));
            const qint64 valor = reavalia ? b.valor / 10 : b.valor;
            movimento(b.codigo, data, reavalia ? "R" : "B", valor, reavalia ? (mes % 4 == 3 ? "S" : "N") : "",
                      reavalia ? QStringLiteral("Reavaliação do bem conforme laudo da comissão de patrimônio de %1.").arg(data.toString(QStringLiteral("MM/yyyy")))
                               : QStringLiteral("Baixa por inservibilidade, conforme termo de desfazimento."));
        }
    }

private:
    struct Bem {
        QString codigo;
        qint64 valor;  // centavos
    };
    struct Destino {
        int setor, empresa;
    };

    int ate(int n) { return int(g_() % unsigned(n)); }
    int entre(int a, int b) { return a + ate(b - a + 1); }
    QDate dataDoAno(int a)
    {
        const int mes = entre(1, 12);
        return QDate(a, mes, entre(1, 28));
    }

    void executa(const QString &sql, std::initializer_list<QVariant> valores)
    {
        fb::Statement st(tx_, sql);
        int i = 0;
        for (const QVariant &v : valores)
            st.setParam(i++, v);
        st.execute();
    }

    void enderecos()
    {
        int n = 0;
        for (const char *rua : kRuas)
            executa(QStringLiteral("INSERT INTO CADRUA (CODIGO, DESCRICAO) VALUES (?, ?)"), {++n, QString::fromUtf8(rua)});
        n = 0;
        for (const char *bairro : kBairros)
            executa(QStringLiteral("INSERT INTO CADBAIRRO (CODIGO, DESCRICAO) VALUES (?, ?)"), {++n, QString::fromUtf8(bairro)});
    }

    // One destination per unit; its two sectors are numbered 10 times the destination plus 1 and 2.
    void setores()
    {
        std::vector<catalogo::OrgaoDemo> orgaos = catalogo::orgaosExecutivo();
        orgaos.push_back(catalogo::orgaoLegislativo());
        int des = 0;
        for (const catalogo::OrgaoDemo &o : orgaos)
            for (const catalogo::UnidadeDemo &u : o.unidades) {
                ++des;
                executa(QStringLiteral("INSERT INTO PT_CADPATD (CODIGO_DES, PODER_DES, ORGAO_DES, UNIDADE_DES) VALUES (?, ?, ?, ?)"),
                        {des, o.poder, o.codigo, u.codigo});
                for (int s = 1; s <= 2; ++s) {
                    executa(QStringLiteral("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (?, ?)"), {des * 10 + s, des});
                    destinos_.push_back({des * 10 + s, u.empresa});
                }
            }
    }

    // The registry office where the buildings are registered, with its city.
    int cartorio()
    {
        fb::Statement st(tx_, QStringLiteral("SELECT COALESCE(MAX(CODIF), 0) + 1 FROM DESFOR"));
        st.execute();
        st.next();
        const int codif = st.value(0).toInt();
        st.close();
        executa(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI) VALUES (?, ?, ?, ?, ?)"),
                {codif, QStringLiteral("Cartório de Registro de Imóveis do 1º Ofício"), CnpjComDigitos(QStringLiteral("071340850001")),
                 QStringLiteral("01"), NomeMunicipio()});
        return codif;
    }

    QString novoCodigo() { return QStringLiteral("%1").arg(++sequencia_, 6, 10, QLatin1Char('0')); }

    // The sector that holds the asset now: every seventh one has moved to a sector of another
    // unit of the same entity since it was bought.
    int setorAtual(const Destino &d)
    {
        if (sequencia_ % 7 != 0)
            return d.setor;
        for (const Destino &outro : destinos_)
            if (outro.empresa == d.empresa && outro.setor / 10 != d.setor / 10)
                return outro.setor;
        return d.setor;
    }

    void bem(const QDate &data)
    {
        const Modelo &m = kModelos[ate(int(std::size(kModelos)))];
        const Destino &d = destinos_[size_t(ate(int(destinos_.size())))];
        const QString codigo = novoCodigo();
        const qint64 reais = entre(m.valorMinimo, m.valorMaximo);
        const qint64 valor = reais * 100 + ate(100);
        executa(QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT, "
                               "VALRES_PAT, PERCENQTD_PAT, NEMPG_PAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {codigo, d.empresa, setorAtual(d), QString::fromUtf8(m.descricao), QLatin1String(m.tipo), data, double(valor / 10) / 100.0,
                 m.vidaUtil, QStringLiteral("%1/%2").arg(entre(1, 900), 5, 10, QLatin1Char('0')).arg(data.year())});
        incorpora(codigo, data, valor);
    }

    // Buildings and land of the city hall, with their address, registry, area and coordinates
    // (south and west of the equator and of Greenwich).
    void imovel(const QDate &data)
    {
        std::vector<Destino> daPrefeitura;
        for (const Destino &d : destinos_)
            if (d.empresa == 1)
                daPrefeitura.push_back(d);
        const Destino &d = daPrefeitura[size_t(ate(int(daPrefeitura.size())))];
        const QString codigo = novoCodigo();
        const qint64 valor = qint64(entre(180000, 950000)) * 100;
        executa(QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_SET_ATU_PAT, DISCR_PAT, CODIGO_TIP_PAT, DTLAN_PAT, "
                               "VALRES_PAT, PERCENQTD_PAT, NEMPG_PAT, CODIGO_RUA_PAT, NUMERO_RUA_PAT, CODIGO_BAIRRO_PAT, CIDADE_PAT, UF_PAT, "
                               "LATITUDE_PAT, LONGITUDE_PAT, NREGIS_PAT, CODIGO_CAR_PAT, AREATOT_PAT) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {codigo, d.empresa, d.setor, QString::fromUtf8(kImoveis[ate(int(std::size(kImoveis)))]),
                 QStringLiteral("4"), data, double(valor / 5) / 100.0, 25, QStringLiteral("%1/%2").arg(entre(1, 900), 5, 10, QLatin1Char('0')).arg(data.year()),
                 1 + ate(int(std::size(kRuas))), QString::number(entre(10, 1500)), 1 + ate(int(std::size(kBairros))), NomeMunicipio(),
                 QStringLiteral("CE"), -5.27 - ate(900) / 10000.0, -38.27 - ate(900) / 10000.0,
                 QStringLiteral("M-%1").arg(entre(1000, 9999)), cartorio_, entre(3000, 250000) / 10.0});
        incorpora(codigo, data, valor);
    }

    void incorpora(const QString &codigo, const QDate &data, qint64 valor)
    {
        movimento(codigo, data, "A", valor, "", QStringLiteral("Incorporação por aquisição."));
        if (data.year() < ano_)
            anteriores_.push_back({codigo, valor});
    }

    void movimento(const QString &codigo, const QDate &data, const char *tipo, qint64 valor, const char *depreciacao, const QString &historico)
    {
        executa(QStringLiteral("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV, DEPRECIACAO_MOV, HISTORICO_MOV) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {++movimentos_, codigo, data, QLatin1String(tipo), double(valor) / 100.0,
                 *depreciacao ? QVariant(QLatin1String(depreciacao)) : QVariant(), historico});
    }

    fb::Transaction &tx_;
    int ano_, escala_;
    std::mt19937 g_;
    std::vector<Destino> destinos_;
    std::vector<Bem> anteriores_;  // bought before the exercise
    int sequencia_ = 0, movimentos_ = 0, cartorio_ = 0;
};

}  // namespace

void GeraPatrimonio(fb::Transaction &tx, int ano, int escala)
{
    Patrimonio(tx, ano, escala).gera();
}

}  // namespace demo
