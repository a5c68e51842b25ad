#include "UListaManual.h"

#include "CadastroRPPS.h"
#include "Messenger.h"
#include "URPPSAlocacaoRecursos.h"
#include "URPPSComite.h"
#include "URPPSComiteMembro.h"
#include "URPPSConselho.h"
#include "URPPSConselhoMembro.h"
#include "URPPSInvestimento.h"
#include "URPPSLegislacao.h"
#include "URPPSParcelamento.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The register's form goes into its unit's global variable while it is shown, as the other
// screens find it there.
template <typename Form>
std::function<QDialog *(QWidget *)> Registro(Form *&global)
{
    return [&global](QWidget *parent) {
        global = new Form(parent);
        return global;
    };
}

void Aviso(const QString &texto, const QString &titulo)
{
    PedidoMensagem pedido;
    pedido.titulo = titulo;
    pedido.texto = texto;
    pedido.tipo = TipoMensagem::Simples;
    Messenger::mostra(pedido);
}

}  // namespace

const std::vector<ItemListaManual> &ItensListaManual()
{
    static const std::vector<ItemListaManual> itens{
        {965, QStringLiteral("965 - Comitê de Investimentos"), Registro(FrmRPPSComite)},
        {966, QStringLiteral("966 - Membros do Comitê de Investimentos"), Registro(FrmRPPSComiteMembro)},
        {967, QStringLiteral("967 - Investimentos"), Registro(FrmRPPSInvestimento)},
        {968, QStringLiteral("968 - Conselho"), Registro(FrmRPPSConselho)},
        {969, QStringLiteral("969 - Membros do Conselho"), Registro(FrmRPPSConselhoMembro)},
        {970, QStringLiteral("970 - Legislação"), Registro(FrmRPPSLegislacao)},
        {971, QStringLiteral("971 - Alocação de Recursos"), Registro(FrmRPPSAlocacaoRecursos)},
        {972, QStringLiteral("972 - Parcelamentos"), Registro(FrmRPPSParcelamento)},
        {973, QStringLiteral("973 - Beneficios Segurado"), {}},
        {974, QStringLiteral("974 - Pensionistas"), {}},
    };
    return itens;
}

TFrmListaManual::TFrmListaManual(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmListaManual"));
    setWindowTitle(QStringLiteral("Lista de Itens RPPS"));
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);

    LabTopo = FaixaRPPS(this, QStringLiteral("Lista de Itens para Lançamentos de Registros Manuais Referente ao RPPS"));
    principal->addWidget(LabTopo);

    ListaManual = new QTreeWidget(this);
    ListaManual->setObjectName(QStringLiteral("ListaManual"));
    ListaManual->setHeaderHidden(true);
    ListaManual->setIndentation(19);
    ListaManual->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaManual->setExpandsOnDoubleClick(false);
    const QIcon icone = style()->standardIcon(QStyle::SP_FileIcon);
    for (const ItemListaManual &i : ItensListaManual()) {
        auto *item = new QTreeWidgetItem(ListaManual, QStringList{i.texto});
        item->setIcon(0, icone);
    }
    ListaManual->expandAll();
    principal->addWidget(ListaManual, 1);

    LabRodape = new QLabel(QStringLiteral("Clique duplo para abrir os itens com uma \">\" seta. Os Itens com 2 setas "
                                          "\">>\", clique simples para abrir mais opções."),
                           this);
    LabRodape->setObjectName(QStringLiteral("LabRodape"));
    LabRodape->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold; padding: 4px;"));
    principal->addWidget(LabRodape);

    connect(ListaManual, &QTreeWidget::itemDoubleClicked, this, [this] { ListaManualDblClick(); });
}

TFrmListaManual::~TFrmListaManual() = default;

void TFrmListaManual::ListaManualDblClick()
{
    QTreeWidgetItem *item = ListaManual->currentItem();
    if (!item || !item->isSelected()) {
        Aviso(QStringLiteral("Clique duas vezes para abrir o item escolhido!"), QStringLiteral("Atenção"));
        ListaManual->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (item->childCount() > 0)
        return;
    bool numero = false;
    const int codigo = item->text(0).left(3).toInt(&numero);
    const ItemListaManual *achado = nullptr;
    for (const ItemListaManual &i : ItensListaManual()) {
        if (numero && i.codigo == codigo)
            achado = &i;
    }
    if (!achado) {
        Aviso(QStringLiteral("Item de Menu não Encontrado. Contate o Suporte!"), QStringLiteral("Atenção"));
        ListaManual->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!achado->cria) {
        Aviso(QStringLiteral("Em Desenvolvimento. Aguarde nova versão!"), QString());
        return;
    }
    std::unique_ptr<QDialog> tela(achado->cria(this));
    tela->exec();
}
