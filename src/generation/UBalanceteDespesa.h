// Unit UBalanceteDespesa: the expense balance of the month, one record per budget allocation
// with its appropriation and the movements of the month and of the year up to the month,
// from which the BD.BAL writer writes its lines.
#pragma once

#include "ClientDataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBalanceteDespesa {
public:
    // Set by the BD.BAL writer before each build: the exercise year and the first and last day
    // of the month as quoted date literals ('01.03.2026').
    static inline QString VarAno, VarDtIni, VarDtFim;

    // How the movements are fetched: a few queries grouped by allocation, or one query per
    // value and allocation (kept to check the grouped queries against and to measure them).
    enum class Consulta { Agrupada, PorValor };

    // Empties (or defines and creates) `cds` and fills it with one record per budget allocation
    // of the entities `empresas` (a comma list of entity codes, whole numbers), indexed by
    // organ, unit, entity, function, sub-function, programme, project or activity, action and
    // category. `memo` receives the lines the run's SQL memo shows. Shows the wait window with
    // its gauge where there is a screen. A database error, or a budget unit code that is not a
    // number (std::runtime_error naming the allocation), ends the build.
    static void GeraQuadro(ClientDataSet &cds, const QString &empresas,
                           const std::function<void(const QString &)> &memo = {}, Consulta consulta = Consulta::Agrupada);

    // The text of the allocation query for the entity list.
    static QString SqlDotacoes(const QString &empresas);
    // The grouped movement queries for the entity list, for the month of VarDtIni and VarDtFim.
    static QStringList SqlMovimentos(const QString &empresas);
};
