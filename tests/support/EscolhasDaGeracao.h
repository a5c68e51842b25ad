// The choices of the demo month on a shown generation screen, as the user makes them; shared by
// the screen's tests and those that run the whole program.
#pragma once

#include "DadosDemo.h"
#include "UGerarArquivoTXT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

// Output folder `saida`, the demo municipality, entity 1, the first responsibility, kind of
// sending and trial balance, and the month whose item begins with the two digits `mes`. False
// when that month is not in the list.
inline bool EscolheDemo(TfrmGeraArquivoTXT &f, const QString &saida, const QString &mes = QStringLiteral("01"))
{
    f.EdCaminho->setText(saida + QLatin1Char('/'));
    f.EdMunicipio->setText(QString::number(demo::CodigoMunicipioTce()));
    emit f.EdMunicipio->editingFinished();
    f.EdEmpresa->setText(QStringLiteral("1"));
    f.ComboResponsavel->setCurrentIndex(0);
    f.ComboTipoEnvio->setCurrentIndex(0);
    f.ComboTipoBalancete->setCurrentIndex(0);
    const int i = f.CboMesSIM->findText(mes + QStringLiteral(" -"), Qt::MatchStartsWith);
    if (i < 0)
        return false;
    f.CboMesSIM->setCurrentIndex(i);
    emit f.CboMesSIM->activated(i);
    return true;
}
