/*
 * Keeps one maker per start-up class in a vector parallel to Ordem(), filled through Define; Cria
 * makes the modules in that order and holds them until Libera or destruction.
 */
#include "ModulosIniciais.h"

#include <stdexcept>

TModulosIniciais::~TModulosIniciais() { Libera(); }

const QStringList &TModulosIniciais::Ordem()
{
    static const QStringList ordem{
        QStringLiteral("TDM_RPPSParcelamento"), QStringLiteral("TDM_Folha"),
        QStringLiteral("TDM_UnidadeReceita"),   QStringLiteral("TDM_RelacionaFonteRecurso"),
        QStringLiteral("TDM_CCorrente"),        QStringLiteral("TDM_SIMPoder"),
        QStringLiteral("TDM_SIMUnidade"),       QStringLiteral("TDM_SIMUOrcamentaria"),
        QStringLiteral("TDM_OrgaoSIM"),
    };
    return ordem;
}

void TModulosIniciais::Define(const QString &classe, Fabrica fabrica)
{
    const qsizetype i = Ordem().indexOf(classe);
    if (i < 0)
        throw std::invalid_argument("TModulosIniciais: " + classe.toStdString() + " não é um módulo de início");
    fabricas_[size_t(i)] = std::move(fabrica);
}

void TModulosIniciais::Cria()
{
    // Every maker is checked before the first module is made, so a missing one leaves nothing
    // created.
    for (qsizetype i = 0; i < Ordem().size(); ++i) {
        if (!fabricas_[size_t(i)])
            throw std::logic_error("TModulosIniciais: falta como criar " + Ordem().at(i).toStdString());
    }
    for (const Fabrica &fabrica : fabricas_)
        modulos_.push_back(fabrica());
}

void TModulosIniciais::Libera()
{
    // Popped one at a time from the back, so the last module made is freed first.
    while (!modulos_.empty())
        modulos_.pop_back();
}
