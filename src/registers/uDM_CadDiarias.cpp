#include "uDM_CadDiarias.h"

#include "BaseDados.h"
#include "funcoes.h"

#include <QRegularExpression>

namespace {

// The list's query as the search rebuilds it: its lines joined by two spaces.
const QString kSqlLista = QStringLiteral(" select S.nempg, V.pkemp, V.numsub, S.vadem, T.nome, T.dt_saida, T.cidade "
                                         " from viewliq V "
                                         " inner join DESPES S on S.pkemp=V.pkemp "
                                         " inner join pralm_diaria T on T.pkemp=V.pkemp and T.numsub=V.numsub ");
const QString kOrdemLista = QStringLiteral(" ORDER BY T.PKEMP, T.NUMSUB ");

const QString kSqlDiaria = QStringLiteral("select d.*\n"
                                          "from pralm_diaria d\n"
                                          "inner join viewliq v on v.pkemp=d.pkemp and v.numsub=d.numsub\n"
                                          "where d.pkemp=:pkemp and d.numsub=:numsub");

const QString kSqlValidaLiquidacao = QStringLiteral("select PKEMP, NUMSUB from VIEWLIQ WHERE PKEMP = :PKEMP AND NUMSUB = :NUMSUB");

bool EhInteiro(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^-?[0-9]{1,9}$"));
    return digitos.match(texto).hasMatch();
}

}  // namespace

TDM_CadDiarias::TDM_CadDiarias(QObject *dono)
    : TDM_Cadastro(dono), dspVIS(dm->Conexao), dspDiarias(dm->Conexao), qrValida(dm->Conexao)
{
    dspVIS.SetReadOnly(true);
    cdsVIS.SetProvider(&dspVIS);
    cdsVIS.SetCommandText(kSqlLista + kOrdemLista);
    dsVIS.SetDataSet(&cdsVIS);
    DefineLista(cdsVIS, [this](const QString &texto) {
        AcaoTela(QStringLiteral("PANEL"), QStringLiteral("ATRIBUIR"), Tela.pnMsg, texto);
    });

    dspDiarias.SetUpdateTableName(QStringLiteral("PRALM_DIARIA"));
    cdsDiarias.SetProvider(&dspDiarias);
    cdsDiarias.SetCommandText(kSqlDiaria);
    dsDiarias.SetDataSet(&cdsDiarias);
    DefineEdicao(cdsDiarias, QStringLiteral("PKEMP"));
    cdsDiarias.OnNewRecord = [](ClientDataSet &ds) {
        ds.FieldByName(QStringLiteral("PKEMP")).SetAsInteger(0);
        ds.FieldByName(QStringLiteral("NUMSUB")).SetAsInteger(0);
    };

    cdsVIS.Open();
}

TDM_CadDiarias::~TDM_CadDiarias()
{
    cdsDiarias.Close();
    cdsVIS.Close();
}

void TDM_CadDiarias::AcaoTela(const QString &tipo, const QString &acao, QObject *controle, const QVariant &valor,
                              QVariant *resultado)
{
    Q_UNUSED(resultado);
    if (tipo == QLatin1String("EDIT")) {
        if (acao == QLatin1String("FOCO"))
            DaFoco(controle);
        else if (acao == QLatin1String("ATRIBUIR"))
            AtribuiTexto(controle, valor);
    } else if (tipo == QLatin1String("BOTAO")) {
        if (acao == QLatin1String("CLICK"))
            Clica(controle);
    } else if (tipo == QLatin1String("PG")) {
        if (acao == QLatin1String("MUDA_PG"))
            MudaPagina(controle, valor);
    } else if (tipo == QLatin1String("PANEL")) {
        if (acao == QLatin1String("ATRIBUIR"))
            AtribuiLegenda(controle, valor);
    }
}

bool TDM_CadDiarias::Pendente() const
{
    return AlteracaoPendente(cdsDiarias);
}

void TDM_CadDiarias::abreDiaria(const QVariant &pkemp, const QVariant &numsub)
{
    cdsDiarias.Close();
    cdsDiarias.Params().ParamByName(QStringLiteral("PKEMP")).setValue(pkemp);
    cdsDiarias.Params().ParamByName(QStringLiteral("NUMSUB")).setValue(numsub);
    cdsDiarias.Open();
}

void TDM_CadDiarias::_Inserir()
{
    InsereRegistro({QStringLiteral("PKEMP"), QStringLiteral("NUMSUB")});
    AcaoTela(QStringLiteral("PG"), QStringLiteral("MUDA_PG"), Tela.PG, 0);
}

void TDM_CadDiarias::_Excluir()
{
    if (ExcluiRegistro())
        AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), Tela.BitOk);
}

bool TDM_CadDiarias::_Confirmar()
{
    // An allowance belongs to a liquidation: without one (the new record's 0 and 0, or a pair
    // that names none) it would be stored where neither the list nor the file ever finds it.
    if (EmEdicao() && !LiquidacaoExiste(cdsDiarias.FieldByName(QStringLiteral("PKEMP")).Value(),
                                        cdsDiarias.FieldByName(QStringLiteral("NUMSUB")).Value())) {
        MensagemOk(QStringLiteral("Obrigatório informar os dados da liquidação!"));
        return false;
    }
    return GravacaoConfirmada();
}

void TDM_CadDiarias::_Cancelar()
{
    CancelaAlteracoes();
}

void TDM_CadDiarias::_Pesquisar(const QString &Texto, int Opcao)
{
    if (Texto.isEmpty()) {
        MensagemOk(QStringLiteral("Informe o filtro da pesquisa!"));
        AcaoTela(QStringLiteral("EDIT"), QStringLiteral("ATRIBUIR"), Tela.EdPesquisar, QString());
        AcaoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), Tela.EdPesquisar);
        return;
    }
    PesquisaLista(cdsVIS, kSqlLista, kOrdemLista, QStringLiteral("S.nempg"), QStringLiteral("T.nome"), Texto, Opcao);
}

void TDM_CadDiarias::_SelecionaRegistro()
{
    // A page change comes also from code (the insert shows the record page): reloading then
    // would throw away the allowance being typed.
    if (Pendente())
        return;
    if (!cdsVIS.Active() || cdsVIS.IsEmpty())
        return;
    abreDiaria(cdsVIS.FieldByName(QStringLiteral("PKEMP")).Value(), cdsVIS.FieldByName(QStringLiteral("NUMSUB")).Value());
}

void TDM_CadDiarias::_ValidaNumsub(const QString &Numsub, const QString &Pkemp)
{
    if (Numsub.isEmpty() || Pkemp.isEmpty()) {
        MensagemOk(QStringLiteral("Obrigatório informar os dados da liquidação!"));
        return;
    }
    // Something that is no number names no liquidation either.
    const bool existe = EhInteiro(Numsub) && EhInteiro(Pkemp) && LiquidacaoExiste(Pkemp.toInt(), Numsub.toInt());
    if (!existe)
        AcaoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), Tela.BtnEntidade);
}

bool TDM_CadDiarias::EmEdicao() const
{
    return cdsDiarias.State() == DataSetState::Edit || cdsDiarias.State() == DataSetState::Insert;
}

bool TDM_CadDiarias::LiquidacaoExiste(const QVariant &pkemp, const QVariant &numsub)
{
    if (pkemp.isNull() || numsub.isNull() || pkemp.toLongLong() == 0 || numsub.toLongLong() == 0)
        return false;
    qrValida.SetSQL(kSqlValidaLiquidacao);
    qrValida.Params().ParamByName(QStringLiteral("PKEMP")).setValue(pkemp);
    qrValida.Params().ParamByName(QStringLiteral("NUMSUB")).setValue(numsub);
    qrValida.Open();
    const bool existe = !qrValida.IsEmpty();
    qrValida.Close();
    return existe;
}

void TDM_CadDiarias::_DefineLiquidacao(const QVariant &pkemp, const QVariant &numsub, const QVariant &nome,
                                       const QString &insmf)
{
    if (!cdsDiarias.Active())
        return;
    if (cdsDiarias.State() == DataSetState::Browse)
        cdsDiarias.Edit();
    cdsDiarias.FieldByName(QStringLiteral("PKEMP")).SetValue(pkemp);
    cdsDiarias.FieldByName(QStringLiteral("NUMSUB")).SetValue(numsub);
    cdsDiarias.FieldByName(QStringLiteral("NOME")).SetValue(nome);
    cdsDiarias.FieldByName(QStringLiteral("CPF")).SetAsString(SoDigitos(insmf));
}
