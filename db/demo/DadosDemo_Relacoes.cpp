// The court's code lists of the demo and the relations still to be made: two resource groups
// without their court code, and lists that lack two of the extra-budget codes the accounts
// hold (the relation shows them yellow, the list's text twin adds them).
#include "DadosDemo.h"
#include "DadosDemo_Partes.h"
#include "DadosDemo_Tabela.h"

namespace demo {

void GeraRelacoesCodigos(fb::Transaction &tx, int, int)
{
    Tabela fongrupo(tx, QStringLiteral("FONGRUPO"), colunas("FONGRUPO FONGRUPODESC FONGRUPOTCE FONTIPO"));
    fongrupo({QStringLiteral("007"), QStringLiteral("Transferências de Convênios com o Estado"), QVariant(), 2});
    fongrupo({QStringLiteral("008"), QStringLiteral("Operações de Crédito Internas"), QVariant(), 2});
}

QList<QPair<QString, QString>> ListaExtraOrcamentaria(int ano)
{
    // The codes begin with 1 for the executive and 2 for the legislative; "10002" + year are
    // the unpaid balances of that year. 100070000 and 200070000 (income tax withheld), which
    // the demo's accounts hold, are left out on purpose.
    QList<QPair<QString, QString>> l = {
        {QStringLiteral("100010000"), QStringLiteral("Depósitos e Cauções")},
        {QStringLiteral("10002%1").arg(ano - 2), QStringLiteral("Restos a Pagar Processados de %1").arg(ano - 2)},
        {QStringLiteral("10002%1").arg(ano - 1), QStringLiteral("Restos a Pagar Processados de %1").arg(ano - 1)},
        {QStringLiteral("100030000"), QStringLiteral("Contribuição ao Regime Próprio de Previdência")},
        {QStringLiteral("100040000"), QStringLiteral("INSS - Contribuição do Servidor")},
        {QStringLiteral("100050000"), QStringLiteral("PASEP sobre a Folha de Pagamento")},
        {QStringLiteral("100060000"), QStringLiteral("ISS Retido na Fonte")},
        {QStringLiteral("100080000"), QStringLiteral("Pensão Alimentícia")},
        {QStringLiteral("100090000"), QStringLiteral("Consignações - Empréstimos Bancários")},
        {QStringLiteral("100100000"), QStringLiteral("Sindicatos e Associações de Classe")},
        {QStringLiteral("10011%1").arg(ano - 1), QStringLiteral("Restos a Pagar Não Processados de %1").arg(ano - 1)},
        {QStringLiteral("100120000"), QStringLiteral("Salário-Família")},
        {QStringLiteral("100130000"), QStringLiteral("Salário-Maternidade")},
        {QStringLiteral("100140000"), QStringLiteral("Fianças e Cauções em Dinheiro")},
        {QStringLiteral("100150000"), QStringLiteral("Convênios a Repassar")},
        {QStringLiteral("100160000"), QStringLiteral("Valores em Trânsito")},
        {QStringLiteral("100170000"), QStringLiteral("Antecipação da Receita Orçamentária (ARO)")},
        {QStringLiteral("100180000"), QStringLiteral("Plano de Saúde dos Servidores")},
        {QStringLiteral("100190000"), QStringLiteral("Seguro de Vida dos Servidores")},
        {QStringLiteral("100200000"), QStringLiteral("Depósitos Judiciais")},
        {QStringLiteral("200010000"), QStringLiteral("Depósitos e Cauções - Câmara")},
        {QStringLiteral("200030000"), QStringLiteral("Contribuição ao Regime Próprio de Previdência - Câmara")},
        {QStringLiteral("200040000"), QStringLiteral("INSS - Contribuição do Servidor - Câmara")},
        {QStringLiteral("200060000"), QStringLiteral("ISS Retido na Fonte - Câmara")},
        {QStringLiteral("200080000"), QStringLiteral("Pensão Alimentícia - Câmara")},
        {QStringLiteral("200090000"), QStringLiteral("Consignações - Empréstimos Bancários - Câmara")},
        {QStringLiteral("200100000"), QStringLiteral("Sindicatos e Associações de Classe - Câmara")},
    };
    return l;
}

QList<QPair<QString, QString>> ListaFonteRecurso()
{
    return {
        {QStringLiteral("100"), QStringLiteral("Recursos Ordinários")},
        {QStringLiteral("101"), QStringLiteral("Receitas de Impostos e Transferências - Educação")},
        {QStringLiteral("102"), QStringLiteral("Receitas de Impostos e Transferências - Saúde")},
        {QStringLiteral("103"), QStringLiteral("Contribuições ao Regime Próprio de Previdência")},
        {QStringLiteral("111"), QStringLiteral("Salário-Educação")},
        {QStringLiteral("112"), QStringLiteral("FNDE - Alimentação Escolar (PNAE)")},
        {QStringLiteral("113"), QStringLiteral("FNDE - Transporte Escolar (PNATE)")},
        {QStringLiteral("114"), QStringLiteral("SUS - Atenção Básica")},
        {QStringLiteral("115"), QStringLiteral("SUS - Média e Alta Complexidade")},
        {QStringLiteral("116"), QStringLiteral("SUS - Vigilância em Saúde")},
        {QStringLiteral("117"), QStringLiteral("SUS - Assistência Farmacêutica")},
        {QStringLiteral("118"), QStringLiteral("FUNDEB - Remuneração do Magistério")},
        {QStringLiteral("119"), QStringLiteral("FUNDEB - Outras Despesas")},
        {QStringLiteral("120"), QStringLiteral("Convênios - Educação")},
        {QStringLiteral("121"), QStringLiteral("Convênios - Saúde")},
        {QStringLiteral("122"), QStringLiteral("Convênios - Outros")},
        {QStringLiteral("123"), QStringLiteral("Contribuição de Intervenção no Domínio Econômico (CIDE)")},
        {QStringLiteral("124"), QStringLiteral("Compensação Financeira pela Exploração de Recursos Naturais")},
        {QStringLiteral("129"), QStringLiteral("Fundo Nacional de Assistência Social (FNAS)")},
        {QStringLiteral("130"), QStringLiteral("Operações de Crédito Internas")},
        {QStringLiteral("131"), QStringLiteral("Operações de Crédito Externas")},
        {QStringLiteral("132"), QStringLiteral("Alienação de Bens")},
        {QStringLiteral("140"), QStringLiteral("Outras Transferências Vinculadas")},
        {QStringLiteral("150"), QStringLiteral("Recursos Próprios da Administração Indireta")},
        {QStringLiteral("190"), QStringLiteral("Outros Recursos Vinculados")},
    };
}

}  // namespace demo
