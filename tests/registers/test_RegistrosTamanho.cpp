// The register screens on a 1366 by 768 screen less a task bar: each window, with the tallest
// of its pages in front, fits with its buttons inside.
#include "ApoioRegistros.h"

#include "UCadDiarias.h"
#include "UCadObras.h"
#include "UComparaFolha.h"
#include "UFolha.h"
#include "UGestores.h"
#include "UImportaFolha.h"
#include "UOrgaoSIM.h"
#include "UResponsaveis.h"
#include "UUnidadeReceita.h"

#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

// The screen less a task bar and the window's title bar.
constexpr int kLargura = 1366;
constexpr int kAltura = 768 - 40 - 30;

class RegistrosTamanho : public BaseRegistros {};

TEST_F(RegistrosTamanho, EveryScreenFitsWithItsButtons)
{
    AnoExercicio = QStringLiteral("2026");
    const std::vector<std::pair<const char *, std::function<QDialog *()>>> telas = {
        {"obras", [] { return new TFrmCadObras; }},
        {"diarias", [] { return new TFrmCadDiarias; }},
        {"orgaos", [] { return new TfrmOrgaoSIM; }},
        {"responsaveis", [] { return new TfrmResponsaveis; }},
        {"unidade de receita", [] { return new TFrmUnidadeReceita; }},
        {"gestores", [] { return new TfrmGestores; }},
        {"importacao da folha", [] { return new TfrmImportaFolha; }},
        {"comparacao da folha", [] { return new TfrmComparaFolha; }},
        {"tipos de folha", [] { return new TFrmFolha; }},
    };
    for (const auto &[nome, cria] : telas) {
        SCOPED_TRACE(nome);
        std::unique_ptr<QDialog> tela(cria());
        tela->show();
        // Every page in front in turn: the window never needs more than the screen.
        for (QTabWidget *paginas : tela->findChildren<QTabWidget *>())
            for (int i = 0; i < paginas->count(); ++i)
                paginas->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QSize minimo = tela->minimumSizeHint();
        EXPECT_LE(minimo.height(), kAltura);
        EXPECT_LE(tela->height(), kAltura);
        EXPECT_LE(tela->width(), kLargura);
        for (QPushButton *botao : tela->findChildren<QPushButton *>()) {
            if (!botao->isVisibleTo(tela.get()))
                continue;
            const QRect onde(botao->mapTo(tela.get(), QPoint(0, 0)), botao->size());
            EXPECT_TRUE(tela->rect().contains(onde)) << botao->objectName().toStdString();
        }
        tela->close();
    }
}

}  // namespace
