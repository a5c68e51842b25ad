#include "uDM_OrgaoSIM.h"

#include "Abort.h"
#include "BaseDados.h"

namespace {

// Entities of the same name come in the order of their codes, so the list is always the same.
const QString kSqlEmpresa = QStringLiteral("SELECT\n"
                                           "   DISTINCT\n"
                                           "   E.EMPRESA, E.CODMUNTCE, E.TIPO_TCE, E.CGC, E.NOME,\n"
                                           "   E.ENDERECO, E.BAIRRO, E.CEP, E.FONE, E.FAX, E.EMAIL_EMPRESA,\n"
                                           "   E.PODER\n"
                                           "FROM TABEMPRESA E\n"
                                           "ORDER BY E.NOME, E.EMPRESA");

const QString kSqlPoder = QStringLiteral("SELECT DISTINCT P.PODER,  P.NOME\nFROM TABPODER P\nORDER BY 1");

}  // namespace

const std::vector<ItemTipoTce> &ItensTipoTce()
{
    static const std::vector<ItemTipoTce> itens{
        {0, "PREFEITURA MUNICIPAL"},
        {1, "GABINETE DO PREFEITO"},
        {2, "CÂMARA MUNICIPAL"},
        {3, "SECRETARIA MUNICIPAL"},
        {4, "FUNDO ESPECIAL"},
        {5, "AUTARQUIA"},
        {6, "FUNDAÇÃO PÚBLICA"},
        {7, "INSTITUTO DE PREVIDÊNCIA"},
        {8, "EMPRESA PÚBLICA"},
        {9, "SOCIEDADE DE ECONOMIA MISTA"},
        {10, "PROCURADORIA MUNICIPAL"},
        {20, "SUBSECRETARIA"},
        {30, "COORDENADORIA"},
        {31, "DIRETORIA"},
        {32, "DEPARTAMENTO"},
        {33, "DIVISÃO"},
        {40, "CÉLULA"},
        {41, "NÚCLEO"},
        {42, "CENTRO"},
        {90, "OUTRAS UNIDADES ADMINISTRATIVAS"},
        {99, "RESERVA DE CONTINGÊNCIA"},
    };
    return itens;
}

TDM_OrgaoSIM::TDM_OrgaoSIM(QObject *dono) : TDM_Cadastro(dono), dspEmpresa(dm->Conexao), dspPODER(dm->Conexao)
{
    dspPODER.SetReadOnly(true);
    cdsPODER.SetProvider(&dspPODER);
    cdsPODER.SetCommandText(kSqlPoder);
    dsPODER.SetDataSet(&cdsPODER);

    dspEmpresa.SetUpdateTableName(QStringLiteral("TABEMPRESA"));
    cdsEmpresa.SetProvider(&dspEmpresa);
    cdsEmpresa.SetCommandText(kSqlEmpresa);
    dsEmpresa.SetDataSet(&cdsEmpresa);
    DefineEdicao(cdsEmpresa, QStringLiteral("EMPRESA"));
    // The entities belong to the accounting system.
    cdsEmpresa.BeforeInsert = [](ClientDataSet &) { Abort(); };
    // A required text left blank (the organ's name erased) is no value: the post refuses it as
    // it refuses a missing one, instead of storing an empty name for the court's files.
    cdsEmpresa.BeforePost = [](ClientDataSet &ds) {
        for (const QString &campo : {QStringLiteral("NOME"), QStringLiteral("PODER")}) {
            if (ds.FieldByName(campo).AsString().trimmed().isEmpty())
                throw DataSetError(QStringLiteral("Campo '%1' deve ter um valor").arg(campo));
        }
    };

    cdsPODER.Open();
    cdsEmpresa.Open();
}

TDM_OrgaoSIM::~TDM_OrgaoSIM()
{
    cdsEmpresa.Close();
    cdsPODER.Close();
}

void TDM_OrgaoSIM::_Cancelar()
{
    CancelaAlteracoes();
}

void TDM_OrgaoSIM::_Confirmar()
{
    GravacaoConfirmada();
}
