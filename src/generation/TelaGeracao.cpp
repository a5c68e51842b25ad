#include "TelaGeracao.h"

#include "LayoutsSIM.h"
#include "funcoes.h"
#include "uDM_GerarArquivos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>

#include <algorithm>
#include <vector>

const QStringList &ItensMesSIM()
{
    static const QStringList itens = {
        QStringLiteral("00 - Gerar Orçamento"), QStringLiteral("01 - Janeiro"),  QStringLiteral("02 - Fevereiro"),
        QStringLiteral("03 - Março"),           QStringLiteral("04 - Abril"),    QStringLiteral("05 - Maio"),
        QStringLiteral("06 - Junho"),           QStringLiteral("07 - Julho"),    QStringLiteral("08 - Agosto"),
        QStringLiteral("09 - Setembro"),        QStringLiteral("10 - Outubro"),  QStringLiteral("11 - Novembro"),
        QStringLiteral("12 - Dezembro"),
    };
    return itens;
}

const QStringList &ItensTipoEnvio()
{
    static const QStringList itens = {
        QStringLiteral("X - Padrão"),
        QStringLiteral("O - Envio por Alterações Estruturais do Orçamento"),
        QStringLiteral("M - Mensal"),
        QStringLiteral("E - Motivos Especificos"),
        QStringLiteral("A - Reenvios Devido a Atualizações de Dados"),
    };
    return itens;
}

const QStringList &ItensResponsavel()
{
    static const QStringList itens = {QStringLiteral("PR - Prefeitura"), QStringLiteral("CA - Câmara Municipal"),
                                      QStringLiteral("UG - Unidades Gestoras")};
    return itens;
}

const QStringList &ItensTipoBalancete()
{
    static const QStringList itens = {QStringLiteral("C - Balancete Consolidado"),
                                      QStringLiteral("P - Balancete de Unid. Gestora geridas pela PM"),
                                      QStringLiteral("G - Balancete de Outras Unid. Gestoras")};
    return itens;
}

const QStringList &ItensFiltroErro()
{
    static const QStringList itens = {QStringLiteral("Erros"), QStringLiteral("Advertências"),
                                      QStringLiteral("Erros e Advertências"), QString()};
    return itens;
}

QString LegendaGrupo(const QString &grupo)
{
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("CheckBAS"), QStringLiteral("Inf. Básicas (.BAS)")},
        {QStringLiteral("CheckORC"), QStringLiteral("Orçamento (.ORC)")},
        {QStringLiteral("CheckBAL"), QStringLiteral("Balancetes (.BAL)")},
        {QStringLiteral("CheckDCR"), QStringLiteral("Compr. Receita (.DCR)")},
        {QStringLiteral("CheckLCO"), QStringLiteral("Proc. Aquis. Contr. (.LCO)")},
        {QStringLiteral("CheckOSC"), QStringLiteral("Proc. Adm. Parcerias (.OSC)")},
        {QStringLiteral("CheckDCD"), QStringLiteral("Compr. Despesa (.DCD)")},
        {QStringLiteral("CheckCRD"), QStringLiteral("Abert. Cred. Adic. (.CRD)")},
        {QStringLiteral("CheckOUT"), QStringLiteral("Outros Tipos Docs. (.OUT)")},
        {QStringLiteral("CheckOSE"), QStringLiteral("Obras Serv. Engenh. (.OSE)")},
        {QStringLiteral("CheckCPF"), QStringLiteral("Cad. Pessoal Folha (.CPF)")},
        {QStringLiteral("CheckRPP"), QStringLiteral("Documentação RPPS (.RPP)")},
        {QStringLiteral("CheckPAT"), QStringLiteral("Contr. Patrimonio (.PAT)")},
        {QStringLiteral("CheckCTR"), QStringLiteral("Controle (.CTR)")},
    };
    return legendas.value(grupo);
}

// ---------------------------------------------------------------------------------------------
// File checkboxes
// ---------------------------------------------------------------------------------------------

namespace {

// Marks the checkboxes of the files; the other checkboxes of the screen never carry it.
const char *const kCaixaArquivo = "caixaArquivo";

const QString kVetado = QStringLiteral("(VETADO)");

QList<QCheckBox *> caixasDe(const QObject *tela)
{
    return tela ? tela->findChildren<QCheckBox *>() : QList<QCheckBox *>();
}

}  // namespace

std::vector<const LayoutSIM *> LayoutsComCaixa()
{
    std::vector<const LayoutSIM *> com;
    for (const LayoutSIM &l : LayoutsSIM())
        if (l.TemCaixa())
            com.push_back(&l);
    // The screen lists the files by code (101 before 103, the pension fund before the
    // assets), which is also the order of the disk label's list.
    std::stable_sort(com.begin(), com.end(),
                     [](const LayoutSIM *a, const LayoutSIM *b) { return a->Codigo().toInt() < b->Codigo().toInt(); });
    return com;
}

QCheckBox *CriaCaixaArquivo(const LayoutSIM &layout, QWidget *pai)
{
    auto *caixa = new QCheckBox(layout.Legenda(), pai);
    caixa->setObjectName(layout.NomeCaixa());
    if (!layout.Dica().isEmpty())
        caixa->setToolTip(layout.Dica());
    caixa->setProperty(kCaixaArquivo, true);
    caixa->setChecked(true);
    return caixa;
}

bool EhCaixaArquivo(const QCheckBox *caixa)
{
    return caixa && caixa->property(kCaixaArquivo).toBool();
}

QString GrupoDaLegenda(const QString &legenda)
{
    return QStringLiteral("Check") + legenda.mid(4, 3).toUpper();
}

void SincronizaCaixasArquivos(const QObject *tela)
{
    // What each box is and whether it is vetoed, read once: the first is a property looked up by
    // name, the second its caption in capitals, and each was asked up to three times a box.
    struct Caixa {
        QCheckBox *caixa;
        bool arquivo;
        bool vetada;
    };
    std::vector<Caixa> caixas;
    for (QCheckBox *c : caixasDe(tela))
        caixas.push_back({c, EhCaixaArquivo(c), c->text().toUpper().contains(kVetado)});
    // Vetoed boxes first: a vetoed group is cleared before its files take its state.
    for (const Caixa &c : caixas) {
        if (c.vetada) {
            c.caixa->setChecked(false);
            c.caixa->setEnabled(false);
        }
    }
    QHash<QString, QCheckBox *> grupos;
    for (const Caixa &c : caixas)
        if (!c.arquivo)
            grupos.insert(c.caixa->objectName().toUpper(), c.caixa);
    for (const Caixa &c : caixas) {
        if (!c.arquivo || c.vetada)
            continue;
        if (const QCheckBox *grupo = grupos.value(GrupoDaLegenda(c.caixa->text()).toUpper()))
            c.caixa->setChecked(grupo->isChecked());
    }
}

void MontaListaEtiquetas(const QObject *tela, TDM_GerarArquivos &motor)
{
    motor._ListaEtiquetas.clear();
    for (const QCheckBox *c : caixasDe(tela)) {
        if (!EhCaixaArquivo(c) || !c->isChecked())
            continue;
        ++motor._QtdProc;
        // Letters, extension and code: characters 1-2, 5-7 and 9-11 of the caption.
        const QString l = c->text();
        motor._ListaEtiquetas += QStringLiteral(" | ") + l.mid(0, 2) + l.mid(4, 3) + l.mid(8, 3);
    }
}

QString CodigoMunicipio(const QString &texto)
{
    // Only a code of one to three digits is padded; anything else stays as typed, so the run
    // refuses it instead of writing a code cut or cleaned into another one.
    const QString codigo = texto.trimmed();
    const bool digitos = std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digitos && codigo.size() <= 3 ? ZerosEsquerda(codigo, 3) : codigo;
}

bool CodigoMunicipioValido(const QString &codigo)
{
    return codigo.size() == 3 && std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void CopiaEscolhas(const QObject *tela, TDM_GerarArquivos &motor)
{
    auto combo = [&](const char *nome) {
        const auto *c = tela->findChild<QComboBox *>(QLatin1String(nome));
        return c ? c->currentText() : QString();
    };
    auto edit = [&](const char *nome) {
        const auto *e = tela->findChild<QLineEdit *>(QLatin1String(nome));
        return e ? e->text() : QString();
    };
    motor._CboMesSim = combo("CboMesSIM");
    motor._ComboResponsavel = combo("ComboResponsavel");
    motor._ComboTipoEnvio = combo("ComboTipoEnvio");
    motor._ComboTipoBalancete = combo("ComboTipoBalancete");
    motor._EdMunicipio = edit("EdMunicipio");
    motor._EdEmpresa = edit("EdEmpresa");
    // Field 2 of every line: three characters, as the entity lookup gives the code.
    motor._CodMunicipio = CodigoMunicipio(motor._EdMunicipio);
}
