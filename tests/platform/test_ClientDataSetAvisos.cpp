// What the client dataset tells the controls bound to it: the record update that comes before
// BeforePost, and its own end.
#include "Abort.h"
#include "ClientDataSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<ClientDataSet> novoDataSet()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), DataSetFieldType::Integer, 0, true);
    ds->FieldDefs().Add(QStringLiteral("NOME"), DataSetFieldType::String, 20);
    ds->CreateDataSet();
    return ds;
}

TEST(ClientDataSetAvisos, TheRecordIsWrittenBeforeBeforePostEvenWithControlsDisabled)
{
    auto ds = novoDataSet();
    std::vector<QString> ordem;
    QString vistoPelaTela;
    ds->AddUpdateRecordHandler([&](ClientDataSet &d) {
        ordem.push_back(QStringLiteral("controle"));
        d.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("digitado"));
    });
    ds->BeforePost = [&](ClientDataSet &d) {
        ordem.push_back(QStringLiteral("BeforePost"));
        vistoPelaTela = d.FieldByName(QStringLiteral("NOME")).AsString();
    };

    ds->DisableControls();  // a loop of posts must not lose what a control holds
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
    ds->Post();
    ds->EnableControls();

    EXPECT_EQ(ordem, (std::vector<QString>{QStringLiteral("controle"), QStringLiteral("BeforePost")}));
    EXPECT_EQ(vistoPelaTela, QStringLiteral("digitado"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("digitado"));

    // Outside edit or insert state nothing is asked of the controls.
    ordem.clear();
    ds->UpdateRecord();
    ds->Post();
    EXPECT_TRUE(ordem.empty());
}

TEST(ClientDataSetAvisos, AControlThatRefusesItsValueStopsThePostBeforeBeforePost)
{
    auto ds = novoDataSet();
    bool recusa = true;
    int beforePost = 0;
    const int id = ds->AddUpdateRecordHandler([&](ClientDataSet &) {
        if (recusa)
            Abort();
    });
    ds->BeforePost = [&](ClientDataSet &) { ++beforePost; };

    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
    EXPECT_THROW(ds->Post(), EAbort);
    EXPECT_EQ(ds->State(), DataSetState::Insert);
    EXPECT_EQ(beforePost, 0);
    EXPECT_EQ(ds->ChangeCount(), 0);

    // Once removed, the handler is no longer asked.
    ds->RemoveUpdateRecordHandler(id);
    ds->Post();
    EXPECT_EQ(beforePost, 1);
    EXPECT_EQ(ds->RecordCount(), 1);
}

TEST(ClientDataSetAvisos, AHandlerRemovedByAnotherDuringThePostIsNotCalled)
{
    auto ds = novoDataSet();
    int segundo = 0;
    int idSegundo = 0;
    ds->AddUpdateRecordHandler([&](ClientDataSet &d) { d.RemoveUpdateRecordHandler(idSegundo); });
    idSegundo = ds->AddUpdateRecordHandler([&](ClientDataSet &) { ++segundo; });
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(1);
    ds->Post();
    EXPECT_EQ(segundo, 0);
}

TEST(ClientDataSetAvisos, ListenersHearTheEndOnceWhateverDisableControlsSays)
{
    auto ds = novoDataSet();
    std::vector<DataSetEvent> primeiro, segundo;
    ClientDataSet *bruto = ds.get();
    int idSegundo = 0;
    // The first one detaches itself on hearing it, as a view does; the second must still hear.
    int idPrimeiro = 0;
    idPrimeiro = ds->AddListener([&](DataSetEvent e) {
        primeiro.push_back(e);
        if (e == DataSetEvent::Destroyed)
            bruto->RemoveListener(idPrimeiro);
    });
    idSegundo = ds->AddListener([&](DataSetEvent e) { segundo.push_back(e); });
    ASSERT_NE(idSegundo, 0);

    ds->DisableControls();
    ds.reset();

    EXPECT_EQ(primeiro, std::vector<DataSetEvent>{DataSetEvent::Destroyed});
    EXPECT_EQ(segundo, std::vector<DataSetEvent>{DataSetEvent::Destroyed});
}

}  // namespace
