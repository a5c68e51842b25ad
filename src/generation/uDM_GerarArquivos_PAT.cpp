// Layouts of the assets (.PAT): incorporations 980, control by budget unit 981, revaluations
// and write-offs 982, control by commitment note 983 and the reducing accounts 984. Every query
// reads the movements with the asset, its current sector and that sector's destination, limited
// to the run's entities and to the movement dates the run put into VarWHERE.
#include "uDM_GerarArquivos.h"

#include "BaseDados.h"
#include "funcoes.h"

#include <QRegularExpression>

namespace {

// The spine of every asset query; `tipos` filters the kind of movement.
QString sqlBens(const QString &tipos, const QString &colunas, const QString &juncoes, const QString &entidades,
                const QString &datas, const QString &ordem)
{
    return QStringLiteral("SELECT DISTINCT D.ORGAO_DES AS ORGAO, D.UNIDADE_DES AS UNIDADE, M.CODIGO_PAT_MOV, M.DATA_MOV, "
                          "EXTRACT(YEAR FROM M.DATA_MOV) AS ANO, EXTRACT(MONTH FROM M.DATA_MOV) AS MES, "
                          "D.PODER_DES||D.ORGAO_DES||D.UNIDADE_DES AS CODLO") +
           colunas +
           QStringLiteral(" FROM PT_MOVBEM M "
                          "JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
                          "JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
                          "JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                          "JOIN TABEMPRESA Z ON Z.EMPRESA = P.EMPRESA_PAT") +
           juncoes + QStringLiteral(" WHERE ") + tipos + QStringLiteral(" AND Z.EMPRESA IN ") + entidades + datas +
           QStringLiteral(" ORDER BY ") + ordem;
}

// Residual value, useful life and the depreciation of the asset: its movements dated on its
// launch up to its last revaluation that is not a depreciation, those dated before its launch,
// and its incorporations.
const QString kColunasDerivadas = QStringLiteral(
    ", P.VALRES_PAT AS VALORRESIDUAL, P.PERCENQTD_PAT AS VIDAUTIL, "
    "(SELECT COALESCE(SUM(MM.VALOR_MOV), 0) FROM PT_MOVBEM MM JOIN PT_CADPAT PT ON PT.CODIGO_PAT = MM.CODIGO_PAT_MOV "
    " WHERE MM.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV AND ("
    "  (MM.DATA_MOV = PT.DTLAN_PAT AND MM.CODIGO_MOV <= COALESCE((SELECT MAX(R.CODIGO_MOV) FROM PT_MOVBEM R "
    "     WHERE R.CODIGO_PAT_MOV = MM.CODIGO_PAT_MOV AND R.TIPO_MOV = 'R' "
    "     AND COALESCE(NULLIF(R.DEPRECIACAO_MOV, ''), 'N') <> 'S'), 0)) "
    "  OR MM.DATA_MOV < PT.DTLAN_PAT OR MM.TIPO_MOV = 'A')) AS VALORDEPRECIACAO");

const QString kColunasEndereco = QStringLiteral(
    ", RU.DESCRICAO AS ENDERECO, P.NUMERO_RUA_PAT AS NUMERO, CB.DESCRICAO AS BAIRRO, P.CIDADE_PAT AS CIDADE, "
    "P.UF_PAT AS ESTADO, '' AS CEP, P.LATITUDE_PAT AS LATITUDE, P.LONGITUDE_PAT AS COORDENADA, P.NREGIS_PAT AS MATIMOVEL, "
    "'' AS ZONAIMOVEL, DF.CEPCI AS MUNICIPIO, P.AREATOT_PAT AS AREAIMOVEL, P.DISCR_PAT, P.CODIGO_TIP_PAT, Z.CODIGO_ORG, "
    "Z.EMPRESA, M.VALOR_MOV");

const QString kJuncoesEndereco = QStringLiteral(" LEFT JOIN CADRUA RU ON RU.CODIGO = P.CODIGO_RUA_PAT"
                                                " LEFT JOIN CADBAIRRO CB ON CB.CODIGO = P.CODIGO_BAIRRO_PAT"
                                                " LEFT JOIN DESFOR DF ON DF.CODIF = P.CODIGO_CAR_PAT");

// Ties of one asset are broken by the columns its lines are written from.
const QString kOrdemBP = QStringLiteral("M.CODIGO_PAT_MOV, M.DATA_MOV, M.VALOR_MOV, ENDERECO, BAIRRO, MUNICIPIO");

// A coordinate keeps its sign and its point (south and west are negative): cut to the field's
// width and quoted, where the text cleaning would drop the minus sign.
QString Coordenada(const QString &numero, int largura)
{
    QString limpo;
    for (QChar c : numero)
        if (c.isDigit() || c == u'-' || c == u'.')
            limpo += c;
    if (limpo.isEmpty())
        return CampoTexto(QString(), largura);
    return u'"' + limpo.left(largura) + u'"';
}

}  // namespace

// Numbers written as text (area, useful life, coordinates) take one form: a decimal point and
// no more digits than the value needs ("1250.5", "10", "-3.7319"). The dataset's own text of a
// number carries a decimal comma, which the text cleaning deletes: 12,5 would reach the court
// as 125. A column that a municipality keeps as text is read with either decimal mark.
QString TDM_GerarArquivos::NumeroTexto(const char *nome) const
{
    const DataSetField &f = CampoAux(nome);
    if (f.IsNull())
        return QString();
    const DataSetFieldType tipo = f.DataType();
    if (tipo == DataSetFieldType::String || tipo == DataSetFieldType::Memo) {
        QString t = f.AsString().trimmed();
        if (t.contains(u',')) {
            t.remove(u'.');
            t.replace(u',', u'.');
        }
        return t;
    }
    QString t = ValorComPonto(f.AsFloat(), 10);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t == u"-0" ? QStringLiteral("0") : t;
}

// Every asset file goes with the sending for specific reasons only, of any responsibility.
bool TDM_GerarArquivos::PortaoBens(const QString &codigo, const QString &arquivo, const QString &descricao)
{
    const QString sem = QStringLiteral("-");
    return VerificaArquivo(codigo, arquivo, QStringLiteral("UG"), QStringLiteral("CA"), QStringLiteral("PR"), QStringLiteral("E"), sem,
                           sem, sem, descricao);
}

QStringList TDM_GerarArquivos::PrefixoBem() const
{
    return PrefixoSemAno() << CampoTexto(TextoLimpoZeros(20, Campo("CODIGO_PAT_MOV")), 20);
}

QString TDM_GerarArquivos::MesMovimento() const { return Campo("ANO") + TextoLimpoZeros(2, Campo("MES")); }

QStringList TDM_GerarArquivos::CamposGestor() const
{
    return {CampoTexto(VarCPF, 11), CampoTexto(VarINGRESSO, 1), CampoTexto(VarVINCULO, 1), CampoTexto(SoDigitos(VarNOMEACAO), 10)};
}

// The fields that BO and RB share: asset, movement date and month, year, organ, unit and the
// manager of the asset's current unit.
QStringList TDM_GerarArquivos::CamposBemUnidade()
{
    CarregaGestor(Campo("CODLO"));
    QStringList f = PrefixoBem();
    f << DataAAAAMMDD(CampoData("DATA_MOV")) << MesMovimento() << AnoExercicio + QStringLiteral("00") << Codigo2(Campo("ORGAO"))
      << Codigo2(Campo("UNIDADE")) << CamposGestor();
    return f;
}

QString TDM_GerarArquivos::SqlBensIncorporados() const
{
    return sqlBens(QStringLiteral("M.TIPO_MOV = 'A'"), kColunasDerivadas + kColunasEndereco, kJuncoesEndereco, FiltroEntidades(),
                   VarWHERE, kOrdemBP);
}

// ---------------------------------------------------------------------------------------------
// 980: assets incorporated
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo980()
{
    if (!PortaoBens(QStringLiteral("980"), QStringLiteral("BP.PAT"), QStringLiteral("BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO")))
        return;
    // Built once, not for each asset of each run.
    static const QRegularExpression kSeparadores(QStringLiteral("[,\"\r\n]"));
    EscreveArquivo(SqlBensIncorporados(), [&] {
        CarregaGestor(Campo("CODLO"));
        const QString descricao = Campo("DISCR_PAT");
        // The kind of asset goes unquoted: a separator, quote or line break in it would shift
        // every field after it, so those characters are left out and the asset is reported.
        const QString tipoGravado = Campo("CODIGO_TIP_PAT");
        QString tipo = tipoGravado;
        tipo.remove(kSeparadores);
        const QString bairro = Campo("BAIRRO");
        const QString endereco = Campo("ENDERECO") + Campo("NUMERO") + QStringLiteral(", BA ") + bairro + QStringLiteral(", CD/UF ") +
                                 Campo("CIDADE") + QStringLiteral("/") + Campo("ESTADO") + QStringLiteral(", CEP ") + Campo("CEP");
        QStringList f = PrefixoBem();
        f << MesMovimento() << DataAAAAMMDD(CampoData("DATA_MOV")) << CampoTexto(descricao, 510) << tipo << QStringLiteral("1")
          << AnoExercicio + QStringLiteral("00") << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE")) << CamposGestor()
          << ValorComPonto(CampoValor("VALOR_MOV"), 2) << ValorComPonto(CampoValor("VALORRESIDUAL"), 2)
          << ValorComPonto(CampoValor("VALORDEPRECIACAO"), 2) << Codigo2(NumeroTexto("VIDAUTIL")) << CampoTexto(endereco, 255)
          << CampoTexto(bairro, 150) << Coordenada(NumeroTexto("LATITUDE"), 6) << Coordenada(NumeroTexto("COORDENADA"), 6)
          << CampoTexto(Campo("MATIMOVEL"), 20) << CampoTexto(Campo("ZONAIMOVEL"), 2) << CampoTexto(Campo("MUNICIPIO"), 30)
          << CampoTexto(NumeroTexto("AREAIMOVEL"), 10);
        GravaCampos(f);
        if (tipo != tipoGravado)
            AdicionaErroCampo(7, QStringLiteral("TIPO DO BEM"),
                              QStringLiteral("O TIPO DO BEM ") + Campo("CODIGO_PAT_MOV").trimmed() +
                                  QStringLiteral(" TEM SEPARADOR, ASPAS OU QUEBRA DE LINHA: \"") + tipoGravado.simplified() +
                                  QStringLiteral("\". FOI GRAVADO SEM ESTES CARACTERES."),
                              QStringLiteral("CORRIJA O TIPO NO CADASTRO DO BEM."));
        ValidaTamanhoMinimo(6, QStringLiteral("DESCRIÇÃO DO BEM"), descricao, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 981: assets by budget unit
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo981()
{
    if (!PortaoBens(QStringLiteral("981"), QStringLiteral("BO.PAT"), QStringLiteral("CONTROLE DE BENS POR UNIDADES ORÇAMENTÁRIAS")))
        return;
    const QString sql = sqlBens(QStringLiteral("M.TIPO_MOV = 'A'"), QStringLiteral(", P.DISCR_PAT, P.CODIGO_TIP_PAT, M.VALOR_MOV"),
                                QString(), FiltroEntidades(), VarWHERE, QStringLiteral("M.CODIGO_PAT_MOV, M.DATA_MOV, M.VALOR_MOV"));
    EscreveArquivo(sql, [&] { GravaCampos(CamposBemUnidade()); });
}

// ---------------------------------------------------------------------------------------------
// 982: revaluations and write-offs
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo982()
{
    if (!PortaoBens(QStringLiteral("982"), QStringLiteral("RB.PAT"), QStringLiteral("REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO")))
        return;
    const QString sql = sqlBens(QStringLiteral("M.TIPO_MOV IN ('R', 'B')"),
                                QStringLiteral(", M.VALOR_MOV") + kColunasDerivadas + QStringLiteral(", M.TIPO_MOV, M.HISTORICO_MOV"),
                                QString(), FiltroEntidades(), VarWHERE,
                                QStringLiteral("M.CODIGO_PAT_MOV, M.DATA_MOV, M.TIPO_MOV, M.VALOR_MOV, M.HISTORICO_MOV"));
    EscreveArquivo(sql, [&] {
        const QString historico = Campo("HISTORICO_MOV");
        QStringList f = CamposBemUnidade();
        f << (Campo("TIPO_MOV").trimmed() == u"R" ? QStringLiteral("1") : QStringLiteral("2"))
          << ValorComPonto(CampoValor("VALOR_MOV"), 2) << CampoTexto(historico, 255) << ValorComPonto(CampoValor("VALORRESIDUAL"), 2)
          << ValorComPonto(CampoValor("VALORDEPRECIACAO"), 2) << Codigo2(NumeroTexto("VIDAUTIL"));
        GravaCampos(f);
        ValidaTamanhoMinimo(15, QStringLiteral("DESCRIÇÃO DO MOTIVO DA REAVALIAÇÃO OU BAIXA DO BEM"), historico, QString());
    });
}

// ---------------------------------------------------------------------------------------------
// 983: assets by commitment note
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo983()
{
    if (!PortaoBens(QStringLiteral("983"), QStringLiteral("BN.PAT"), QStringLiteral("CONTROLE DE BENS POR NOTAS DE EMPENHOS")))
        return;
    const QString sql = sqlBens(QStringLiteral("M.TIPO_MOV = 'A'"), QStringLiteral(", P.NEMPG_PAT"), QString(), FiltroEntidades(),
                                VarWHERE, QStringLiteral("1, 2, M.CODIGO_PAT_MOV, M.DATA_MOV, P.NEMPG_PAT"));
    EscreveArquivo(sql, [&] {
        QStringList f = PrefixoBem();
        f << AnoExercicio + QStringLiteral("00") << Codigo2(Campo("ORGAO")) << Codigo2(Campo("UNIDADE"))
          << DataAAAAMMDD(CampoData("DATA_MOV")) << CampoTexto(SoDigitos(Campo("NEMPG_PAT")), 8) << MesMovimento();
        GravaCampos(f);
    });
}

// ---------------------------------------------------------------------------------------------
// 984: reducing accounts of the incorporated assets
// ---------------------------------------------------------------------------------------------

void TDM_GerarArquivos::GeraArquivo984()
{
    if (!PortaoBens(QStringLiteral("984"), QStringLiteral("RP.PAT"), QStringLiteral("CONTAS REDUTORAS DOS BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO")))
        return;
    EscreveArquivo(SqlBensIncorporados(), [&] { GravaCampos(PrefixoBem()); });
}
