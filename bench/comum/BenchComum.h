// What the month benchmarks share: the least, median and greatest of a series of times, and the
// generation screen without a window filled as the demo municipality's run is chosen.
#pragma once

#include "TelaSemJanela.h"

#include <QDir>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <vector>

namespace bench {

struct Resumo {
    double minimo, mediana, maximo;
};

inline Resumo resumo(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0, v.back()};
}

// The city hall of the demo (entity 1, municipality 141), consolidated balance, every kind of
// sending, output in <pasta>/saida; the groups and files are left to the caller.
inline void EscolheExecucaoDemo(TelaSemJanela &tela, const QString &pasta, const QString &mes)
{
    const QString saida = QDir(pasta).filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);
    tela.Edit(QStringLiteral("EdCaminho"))->setText(saida + QLatin1Char('/'));
    tela.Edit(QStringLiteral("EdMunicipio"))->setText(QStringLiteral("141"));
    tela.Edit(QStringLiteral("EdEmpresa"))->setText(QStringLiteral("1"));
    tela.EscolheItem(QStringLiteral("ComboResponsavel"), QStringLiteral("PR"));
    tela.EscolheItem(QStringLiteral("ComboTipoEnvio"), QStringLiteral("X"));
    tela.EscolheItem(QStringLiteral("ComboTipoBalancete"), QStringLiteral("C"));
    tela.EscolheMes(mes);
}

}  // namespace bench
