// The one layout table: the screen builds its file checkboxes from it and the run its files,
// so its captions, names and groups must agree with each other.
#include "LayoutsSIM.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(LayoutsSIM, CaptionsFileNamesAndGroupsAgree)
{
    const auto &todos = LayoutsSIM();
    ASSERT_EQ(todos.size(), 90u);
    QSet<QString> caixas;
    int comCaixa = 0;
    for (size_t i = 0; i < todos.size(); ++i) {
        const LayoutSIM &l = todos[i];
        SCOPED_TRACE(l.codigo);
        EXPECT_EQ(l.ordem, int(i) + 1);
        EXPECT_EQ(l.Grupo(), QStringLiteral("Check") + l.Extensao());
        if (!l.TemCaixa()) {
            EXPECT_TRUE(QStringList({"305", "306", "307", "308"}).contains(l.Codigo()));
            continue;
        }
        ++comCaixa;
        // Characters 1-2, 5-7 and 9-11 of a caption are the letters, the extension and the code.
        const QString c = l.Legenda();
        EXPECT_EQ(c.mid(0, 2), l.Arquivo().left(2));
        EXPECT_EQ(c.mid(4, 3), l.Extensao());
        EXPECT_EQ(c.mid(8, 3), l.Codigo());
        EXPECT_FALSE(caixas.contains(l.NomeCaixa()));
        caixas.insert(l.NomeCaixa());
    }
    EXPECT_EQ(comCaixa, 86);
}

TEST(LayoutsSIM, NamesOfCheckboxesAndFiles)
{
    struct Caso {
        const char *codigo, *caixa, *arquivo;
    };
    const Caso casos[] = {
        {"101", "chgebas101", "GE202603.BAS"},
        {"503", "chcllco503", "CL202603.LCO"},  // "CI" is the pension-fund committee's
        {"533", "chccosc533", "CC202603.OSC"},
        {"965", "chcirpp965", "CI202603.RPP"},
    };
    for (const Caso &c : casos) {
        const LayoutSIM *l = LayoutPorCodigo(QString::fromLatin1(c.codigo));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->NomeCaixa(), QString::fromLatin1(c.caixa));
        EXPECT_EQ(l->NomeArquivo(QStringLiteral("202603")), QString::fromLatin1(c.arquivo));
    }
    EXPECT_EQ(LayoutPorCodigo(QStringLiteral("404"))->Descricao(),
              QStringLiteral("ANULAÇÕES DE TALÕES DE RECEITAS  EXTRA-ORÇAMENTÁRIAS"));
    EXPECT_EQ(LayoutPorCodigo(QStringLiteral("000")), nullptr);
}

}  // namespace
