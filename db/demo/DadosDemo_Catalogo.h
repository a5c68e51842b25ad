// The fixed material of the demonstration municipality: names, economic categories, what
// the invoices buy, and the organs with their units. Included by DadosDemo_Gerador.cpp only.
#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace demo::catalogo {

using Centavos = qint64;

inline const std::vector<QString> kHomens = {
    QStringLiteral("João"),      QStringLiteral("José"),     QStringLiteral("Antônio"), QStringLiteral("Francisco"), QStringLiteral("Luís"),
    QStringLiteral("Sebastião"), QStringLiteral("Raimundo"), QStringLiteral("Cícero"),  QStringLiteral("Expedito"),  QStringLiteral("Damião"),
    QStringLiteral("Inácio"),    QStringLiteral("Ângelo"),   QStringLiteral("Vicente"), QStringLiteral("Joaquim"),   QStringLiteral("Moisés"),
    QStringLiteral("Otávio"),    QStringLiteral("Flávio"),   QStringLiteral("Rogério"), QStringLiteral("Márcio"),    QStringLiteral("Tomé")};
inline const std::vector<QString> kMulheres = {
    QStringLiteral("Maria"),   QStringLiteral("Ana"),     QStringLiteral("Francisca"), QStringLiteral("Antônia"), QStringLiteral("Conceição"),
    QStringLiteral("Fátima"),  QStringLiteral("Luzia"),   QStringLiteral("Inês"),      QStringLiteral("Lúcia"),   QStringLiteral("Márcia"),
    QStringLiteral("Cecília"), QStringLiteral("Mônica"),  QStringLiteral("Iracema"),   QStringLiteral("Socorro"), QStringLiteral("Zélia"),
    QStringLiteral("Débora"),  QStringLiteral("Vitória"), QStringLiteral("Lívia"),     QStringLiteral("Sônia"),   QStringLiteral("Irene")};
inline const std::vector<QString> kSobrenomes = {
    QStringLiteral("Araújo"),  QStringLiteral("Gonçalves"), QStringLiteral("Magalhães"),   QStringLiteral("Brandão"),   QStringLiteral("Simões"),
    QStringLiteral("Falcão"),  QStringLiteral("Guimarães"), QStringLiteral("Leitão"),      QStringLiteral("Assunção"),  QStringLiteral("Sousa"),
    QStringLiteral("Pereira"), QStringLiteral("Lima"),      QStringLiteral("Cavalcante"),  QStringLiteral("Bezerra"),   QStringLiteral("Mendonça"),
    QStringLiteral("Nóbrega"), QStringLiteral("Lustosa"),   QStringLiteral("Feitosa"),     QStringLiteral("Sá"),        QStringLiteral("Jucá"),
    QStringLiteral("Góis"),    QStringLiteral("Gurgel"),    QStringLiteral("Albuquerque"), QStringLiteral("Peixoto"),   QStringLiteral("Holanda"),
    QStringLiteral("Paiva"),   QStringLiteral("Rolim"),     QStringLiteral("Tavares"),     QStringLiteral("Fontenele"), QStringLiteral("Barbosa")};
inline const std::vector<QString> kRamos = {QStringLiteral("Comercial"), QStringLiteral("Construtora"), QStringLiteral("Distribuidora"),
                                            QStringLiteral("Papelaria"), QStringLiteral("Posto"),       QStringLiteral("Auto Peças"),
                                            QStringLiteral("Gráfica"),   QStringLiteral("Farmácia"),    QStringLiteral("Serviços Médicos"),
                                            QStringLiteral("Tecnologia")};
inline const std::vector<QString> kFantasias = {
    QStringLiteral("São Francisco"),  QStringLiteral("Jaguaribe"),   QStringLiteral("Vale do Jaguaribe"), QStringLiteral("Nordeste"),
    QStringLiteral("Sertão Central"), QStringLiteral("Santa Luzia"), QStringLiteral("Boa Esperança"),     QStringLiteral("Canaã"),
    QStringLiteral("Três Irmãos"),    QStringLiteral("Ribeirão")};
inline const std::vector<QString> kSufixos = {QStringLiteral("Ltda"), QStringLiteral("Eireli"), QStringLiteral("ME"), QStringLiteral("& Cia Ltda"),
                                              QStringLiteral("S/A")};
inline const std::vector<QString> kRuas = {QStringLiteral("Rua José de Alencar"),
                                           QStringLiteral("Rua Padre Cícero"),
                                           QStringLiteral("Avenida Dom Aureliano Matos"),
                                           QStringLiteral("Rua Coronel Antônio Simões"),
                                           QStringLiteral("Travessa São Sebastião"),
                                           QStringLiteral("Rua Tenente Amâncio"),
                                           QStringLiteral("Rua Monsenhor Expedito Magalhães")};
inline const std::vector<QString> kBairros = {QStringLiteral("Centro"), QStringLiteral("Alto da Conceição"), QStringLiteral("São Miguel"),
                                              QStringLiteral("Bela Vista"), QStringLiteral("Açude Velho")};

// Economic categories of the demo budget, with what the generator makes of them.

enum class Natureza { Folha, Patronal, Diaria, Material, Passagem, ServicoPF, ServicoPJ, Tecnologia, Obra, Equipamento };
struct Categoria {
    const char *catec;
    QString nome;
    Natureza natureza;
    Centavos minimo, maximo;
};
inline const std::vector<Categoria> kCategorias = {
    {"3.1.90.11.00", QStringLiteral("Vencimentos e Vantagens Fixas - Pessoal Civil"), Natureza::Folha, 0, 0},
    {"3.1.90.13.00", QStringLiteral("Obrigações Patronais"), Natureza::Patronal, 500000, 4000000},
    {"3.3.90.14.00", QStringLiteral("Diárias - Civil"), Natureza::Diaria, 0, 0},
    {"3.3.90.30.00", QStringLiteral("Material de Consumo"), Natureza::Material, 35000, 3000000},
    {"3.3.90.33.00", QStringLiteral("Passagens e Despesas com Locomoção"), Natureza::Passagem, 20000, 250000},
    {"3.3.90.36.00", QStringLiteral("Outros Serviços de Terceiros - Pessoa Física"), Natureza::ServicoPF, 60000, 800000},
    {"3.3.90.39.00", QStringLiteral("Outros Serviços de Terceiros - Pessoa Jurídica"), Natureza::ServicoPJ, 100000, 5000000},
    {"3.3.90.40.00", QStringLiteral("Serviços de Tecnologia da Informação e Comunicação - PJ"), Natureza::Tecnologia, 150000, 1200000},
    {"4.4.90.51.00", QStringLiteral("Obras e Instalações"), Natureza::Obra, 5000000, 90000000},
    {"4.4.90.52.00", QStringLiteral("Equipamentos e Material Permanente"), Natureza::Equipamento, 200000, 8000000},
};
inline const Categoria &categoria(const QString &catec)
{
    for (const Categoria &c : kCategorias)
        if (QLatin1String(c.catec) == catec)
            return c;
    throw std::logic_error("categoria desconhecida");
}

// What the invoices of a liquidation list, with plausible unit prices (cents) and the
// largest quantity bought at once.
struct ItemCatalogo {
    QString descricao, unidade, ncm;
    Centavos precoMinimo, precoMaximo;
    int quantidadeMaxima;
};
inline std::vector<ItemCatalogo> catalogoDe(Natureza n)
{
    switch (n) {
        case Natureza::Material:
            return {
                {QStringLiteral("Papel A4 75 g/m² - resma com 500 folhas"), QStringLiteral("RESMA"), QStringLiteral("48025610"), 2200, 3200, 200},
                {QStringLiteral("Café torrado e moído - pacote de 250 g"), QStringLiteral("PCT"), QStringLiteral("09012100"), 900, 1600, 300},
                {QStringLiteral("Óleo diesel S10 para a frota municipal"), QStringLiteral("L"), QStringLiteral("27101921"), 580, 690, 5000},
                {QStringLiteral("Luvas de procedimento em látex - caixa com 100"), QStringLiteral("CX"), QStringLiteral("40151100"), 2500, 4200, 200},
                {QStringLiteral("Merenda escolar: feijão-de-corda tipo 1"), QStringLiteral("KG"), QStringLiteral("07133319"), 700, 1100, 2000}};
        case Natureza::Equipamento:
            return {
                {QStringLiteral("Computador de mesa com monitor de 21,5\""), QStringLiteral("UN"), QStringLiteral("84714100"), 350000, 520000, 20},
                {QStringLiteral("Ar-condicionado split 12.000 BTU/h"), QStringLiteral("UN"), QStringLiteral("84151011"), 220000, 320000, 10},
                {QStringLiteral("Cadeira giratória com braços"), QStringLiteral("UN"), QStringLiteral("94013090"), 45000, 90000, 40}};
        case Natureza::Obra:
            return {{QStringLiteral("Pavimentação em pedra tosca rejuntada"), QStringLiteral("M²"), QStringLiteral("68010000"), 6500, 9800, 6000},
                    {QStringLiteral("Execução de alvenaria de tijolo cerâmico"), QStringLiteral("M²"), QStringLiteral("69041000"), 5500, 8500, 1500},
                    {QStringLiteral("Medição de serviços de engenharia"), QStringLiteral("SERV"), QStringLiteral("00000000"), 5000000, 30000000, 1}};
        case Natureza::Tecnologia:
            return {{QStringLiteral("Locação de sistema de gestão pública - mensalidade"), QStringLiteral("MÊS"), QStringLiteral("00000000"), 350000,
                     900000, 1},
                    {QStringLiteral("Link de internet dedicado de 100 Mbps"), QStringLiteral("MÊS"), QStringLiteral("00000000"), 120000, 300000, 1}};
        case Natureza::Passagem:
            return {{QStringLiteral("Passagem rodoviária Iguatu–Fortaleza"), QStringLiteral("UN"), QStringLiteral("00000000"), 9000, 14000, 10},
                    {QStringLiteral("Passagem aérea Fortaleza–Brasília"), QStringLiteral("UN"), QStringLiteral("00000000"), 60000, 180000, 4}};
        case Natureza::ServicoPF:
            return {
                {QStringLiteral("Consultoria técnica em saúde pública"), QStringLiteral("HORA"), QStringLiteral("00000000"), 9000, 18000, 80},
                {QStringLiteral("Serviços de pedreiro - diária"), QStringLiteral("DIA"), QStringLiteral("00000000"), 15000, 22000, 20},
                {QStringLiteral("Aulas de capoeira no projeto Cultura Viva"), QStringLiteral("HORA"), QStringLiteral("00000000"), 5000, 8000, 40}};
        default:
            return {
                {QStringLiteral("Manutenção corretiva de veículos da frota"), QStringLiteral("SERV"), QStringLiteral("00000000"), 80000, 600000, 3},
                {QStringLiteral("Serviço de limpeza e conservação de prédios públicos"), QStringLiteral("MÊS"), QStringLiteral("00000000"), 900000,
                 2500000, 1},
                {QStringLiteral("Locação de palco e sonorização para evento cultural"), QStringLiteral("SERV"), QStringLiteral("00000000"), 400000,
                 1500000, 1}};
    }
}

struct UnidadeDemo {
    QString codigo, nome;
    int empresa;
    QString fongrupo;
    std::vector<const char *> categorias;
};
struct OrgaoDemo {
    QString poder, codigo, nome, funcao, subfuncao, programa;
    std::vector<UnidadeDemo> unidades;
};
inline std::vector<OrgaoDemo> orgaosExecutivo()
{
    return {
        {QStringLiteral("01"),
         QStringLiteral("01"),
         QStringLiteral("Gabinete do Prefeito"),
         QStringLiteral("04"),
         QStringLiteral("122"),
         QStringLiteral("0001"),
         {{QStringLiteral("01"),
           QStringLiteral("Gabinete do Prefeito"),
           1,
           QStringLiteral("001"),
           {"3.3.90.14.00", "3.3.90.30.00", "3.3.90.33.00", "3.3.90.39.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("02"),
         QStringLiteral("Secretaria de Administração e Finanças"),
         QStringLiteral("04"),
         QStringLiteral("123"),
         QStringLiteral("0002"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Administração e Finanças"),
           1,
           QStringLiteral("001"),
           {"3.1.90.11.00", "3.3.90.39.00", "3.3.90.40.00", "3.1.90.13.00", "3.3.90.30.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("03"),
         QStringLiteral("Secretaria de Educação"),
         QStringLiteral("12"),
         QStringLiteral("361"),
         QStringLiteral("0003"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Educação"),
           1,
           QStringLiteral("002"),
           {"4.4.90.51.00", "3.3.90.30.00", "4.4.90.52.00", "3.3.90.39.00"}},
          {QStringLiteral("02"),
           QStringLiteral("Fundo de Manutenção e Desenvolvimento da Educação Básica"),
           1,
           QStringLiteral("004"),
           {"3.1.90.11.00", "3.1.90.13.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("04"),
         QStringLiteral("Secretaria de Saúde"),
         QStringLiteral("10"),
         QStringLiteral("301"),
         QStringLiteral("0004"),
         {{QStringLiteral("01"), QStringLiteral("Secretaria de Saúde"), 1, QStringLiteral("003"), {"3.3.90.30.00", "3.3.90.36.00", "4.4.90.52.00"}},
          {QStringLiteral("02"),
           QStringLiteral("Fundo Municipal de Saúde"),
           3,
           QStringLiteral("005"),
           {"3.1.90.11.00", "3.3.90.30.00", "3.3.90.39.00", "3.3.90.14.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("05"),
         QStringLiteral("Secretaria de Obras, Infraestrutura e Serviços Públicos"),
         QStringLiteral("15"),
         QStringLiteral("451"),
         QStringLiteral("0005"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Obras, Infraestrutura e Serviços Públicos"),
           1,
           QStringLiteral("001"),
           {"4.4.90.51.00", "3.3.90.30.00", "3.3.90.39.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("06"),
         QStringLiteral("Secretaria de Assistência Social"),
         QStringLiteral("08"),
         QStringLiteral("244"),
         QStringLiteral("0006"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Assistência Social"),
           1,
           QStringLiteral("006"),
           {"3.3.90.30.00", "3.3.90.36.00", "3.3.90.39.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("07"),
         QStringLiteral("Secretaria de Agricultura e Recursos Hídricos"),
         QStringLiteral("20"),
         QStringLiteral("606"),
         QStringLiteral("0007"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Agricultura e Recursos Hídricos"),
           1,
           QStringLiteral("001"),
           {"3.3.90.30.00", "4.4.90.52.00", "3.3.90.39.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("08"),
         QStringLiteral("Secretaria de Cultura, Turismo e Esportes"),
         QStringLiteral("13"),
         QStringLiteral("392"),
         QStringLiteral("0008"),
         {{QStringLiteral("01"),
           QStringLiteral("Secretaria de Cultura, Turismo e Esportes"),
           1,
           QStringLiteral("001"),
           {"3.3.90.39.00", "3.3.90.30.00", "3.3.90.36.00"}}}},
        {QStringLiteral("01"),
         QStringLiteral("09"),
         QStringLiteral("Procuradoria-Geral do Município"),
         QStringLiteral("04"),
         QStringLiteral("062"),
         QStringLiteral("0009"),
         {{QStringLiteral("01"),
           QStringLiteral("Procuradoria-Geral do Município"),
           1,
           QStringLiteral("001"),
           {"3.3.90.36.00", "3.3.90.30.00", "3.3.90.14.00"}}}},
    };
}
inline OrgaoDemo orgaoLegislativo()
{
    return {QStringLiteral("02"),
            QStringLiteral("01"),
            QStringLiteral("Câmara Municipal"),
            QStringLiteral("01"),
            QStringLiteral("031"),
            QStringLiteral("0001"),
            {{QStringLiteral("01"),
              QStringLiteral("Câmara Municipal"),
              2,
              QStringLiteral("001"),
              {"3.1.90.11.00", "3.3.90.14.00", "3.3.90.30.00", "3.3.90.39.00"}}}};
}

}  // namespace demo::catalogo
