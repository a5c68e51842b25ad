/*
 * Runs the relation between resource groups and the court's codes, on the data module
 * TDM_RelacionaFonteRecurso. The grid shows four of the module's fields and lets only FONGRUPOTCE
 * be edited. It opens on the first program-driven show while it is closed. "&OK" posts the grid's
 * edit and calls the module's confirmation. The check box asks the module to show either only the
 * groups without a code or all of them.
 */
#include "URelacionaFonteRecurso.h"

#include "GradePesquisa.h"
#include "funcoes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

TFrmRelacionaFonteRecurso::TFrmRelacionaFonteRecurso(QWidget *parent)
    : TFrmRelacao(QStringLiteral("FrmRelacionaFonteRecurso"),
                  QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SIM"),
                  QStringLiteral("   Relacionamento de Fonte de Recurso"),
                  QStringLiteral("- CÓDIGO SIM [F2] > Preencher com o Código da Fonte de Recurso do SIM\r- Setas de Direção = "
                                 "Navegação\r- \"F2\" para Selecionar (Abre tela de Pesquisa de Códigos)"),
                  QStringLiteral("&OK"), parent)
    , _DM_RelacionaFonteRecurso(new TDM_RelacionaFonteRecurso(this))
{
    // The first value of each pair is the field and the second is the column title.
    Grade->Liga(&_DM_RelacionaFonteRecurso->CdsGrid,
                {{QStringLiteral("FONGRUPO"), QStringLiteral("Fonte")},
                 {QStringLiteral("FONGRUPODESC"), QStringLiteral("Descrição")},
                 {QStringLiteral("FONGRUPOTCE"), QStringLiteral("Código SIM")},
                 {QStringLiteral("FONTIPO"), QStringLiteral("Tipo")}});
    Grade->DefineEditaveis({QStringLiteral("FONGRUPOTCE")});
    // No check function is passed here, unlike the extra-budget relation, which tests codes
    // against a local list.
    DefineCampoCodigo(&_DM_RelacionaFonteRecurso->CdsGrid, QStringLiteral("FONGRUPOTCE"));

    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    spHelp->setVisible(false);
    connect(spHelp, &QToolButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic2050.htm")); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmRelacionaFonteRecurso::BtnOkClick);
    connect(ChkVazios, &QCheckBox::clicked, this, &TFrmRelacionaFonteRecurso::ChkVaziosClick);
}

TFrmRelacionaFonteRecurso::~TFrmRelacionaFonteRecurso()
{
    // Unbinds the grid from the module's dataset during teardown.
    Grade->Liga(nullptr);
}

void TFrmRelacionaFonteRecurso::showEvent(QShowEvent *event)
{
    // Opens only on a program-driven show while the grid is closed, so a restore does not reopen
    // it.
    if (!event->spontaneous() && !_DM_RelacionaFonteRecurso->CdsGrid.Active()) {
        _DM_RelacionaFonteRecurso->CdsGrid.Open();
        AlargaPelaGrade(*this, *Grade);
    }
    QDialog::showEvent(event);
}

void TFrmRelacionaFonteRecurso::BtnOkClick()
{
    // The grid's pending edit must reach the dataset before the module confirms.
    Grade->ConfirmaEdicao();
    // The module confirms, with the result reported as an informational message.
    _DM_RelacionaFonteRecurso->_Confirmar(TipoMensagem::Informacao);
}

void TFrmRelacionaFonteRecurso::ChkVaziosClick()
{
    // Passes the check box state to the module, which decides what the grid shows.
    _DM_RelacionaFonteRecurso->_CheckVazios(ChkVazios->isChecked());
}
