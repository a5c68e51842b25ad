#include "funcoes.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

QString Primeiros(const QString &texto, int quantidade)
{
    // QString::left() returns the whole text for a negative count; we want nothing.
    return quantidade <= 0 ? QString() : texto.left(quantidade);
}

bool EhDigitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The platform's Trim: every code up to 32 at both ends, nothing else.
QString Apara(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString PreencheEsquerda(const QString &texto, int largura, QChar com)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), com) + texto;
}

// Accent replacements for U+00C0..U+00FF (declared here, filled below).
const std::array<char16_t, 64> &TabelaAcentos();

// Shared start of CampoTexto, LimpaTexto and TextoLimpoZeros, in one walk into `saida`: the
// given signs become spaces, hyphens go, accents are stripped, ASCII upper-case; then the
// codes up to 32 at both ends are left out ([*inicio, *fim) of `saida`).
template <class Saida>
void LimpaEmUmaPassada(const QString &texto, QStringView viramEspaco, Saida &saida, qsizetype *inicio, qsizetype *fim)
{
    const auto &acentos = TabelaAcentos();
    // The characters that become spaces are all ASCII: one bit each, looked at once per
    // character of every field of every line.
    quint64 vira[2] = {0, 0};
    for (QChar v : viramEspaco) {
        if (v.unicode() < 0x80)
            vira[v.unicode() >> 6] |= quint64(1) << (v.unicode() & 63);
    }
    saida.reserve(texto.size());
    for (QChar qc : texto) {
        char16_t c = qc.unicode();
        if (c == u'-')
            continue;
        if (c < 0x80 && (vira[c >> 6] >> (c & 63) & 1))
            c = u' ';
        else if (c >= 0xC0 && c <= 0xFF && acentos[c - 0xC0] != 0)
            c = acentos[c - 0xC0];
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        saida.push_back(c);
    }
    qsizetype i = 0;
    qsizetype f = saida.size();
    while (i < f && saida[i] <= 32)
        ++i;
    while (f > i && saida[f - 1] <= 32)
        --f;
    *inicio = i;
    *fim = f;
}

constexpr QStringView kSinaisLimpaTexto = u"'\"\\/\r";

// Accent replacements for U+00C0..U+00FF, the only range the table touches.
const std::array<char16_t, 64> &TabelaAcentos()
{
    static const std::array<char16_t, 64> tabela = [] {
        std::array<char16_t, 64> t{};
        const struct {
            std::u16string_view de;
            char16_t para;
        } pares[] = {
            {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'}, {u"ÉÊÈË", u'E'},
            {u"íîìï", u'i'},   {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'}, {u"ÓÔÕÒÖ", u'O'},
            {u"úûùü", u'u'},   {u"ÚÛÙÜ", u'U'},   {u"ç", u'c'},     {u"Ç", u'C'},
            {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},    {u"Ý", u'Y'},
        };
        for (const auto &par : pares)
            for (char16_t c : par.de)
                t[c - 0xC0] = par.para;
        return t;
    }();
    return tabela;
}

// The value rounded to `decimais` decimals, as sign, integer digits and decimal digits.
// Rounding works on the shortest decimal text that reads back as the same double, so 2.675
// (stored as 2.67499999...) rounds to 2.68 as the user typed it, half away from zero.
struct ValorDecimal {
    bool negativo = false;
    QString inteiro;
    QString fracao;
};

ValorDecimal Arredonda(double valor, int decimais)
{
    decimais = qMax(decimais, 0);
    char buffer[64];
    const auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor),
                                           std::chars_format::scientific);
    Q_UNUSED(erro);  // 64 characters always hold a double's shortest scientific text
    const std::string_view cientifico(buffer, fim - buffer);
    const auto posE = cientifico.find('e');
    QString digitos;
    for (char c : cientifico.substr(0, posE))
        if (c != '.')
            digitos.append(QLatin1Char(c));
    int expoente = 0;
    const auto expoenteTexto = cientifico.substr(posE + 1);
    std::from_chars(expoenteTexto.data() + (expoenteTexto.front() == '+' ? 1 : 0),
                    expoenteTexto.data() + expoenteTexto.size(), expoente);

    // Digits before the point, then lay the digits out around it.
    const int casasInteiras = expoente + 1;
    QString inteiro;
    QString fracao;
    if (casasInteiras <= 0) {
        inteiro = QStringLiteral("0");
        fracao = QString(-casasInteiras, u'0') + digitos;
    } else if (casasInteiras >= digitos.size()) {
        inteiro = digitos + QString(casasInteiras - digitos.size(), u'0');
    } else {
        inteiro = digitos.left(casasInteiras);
        fracao = digitos.mid(casasInteiras);
    }

    bool sobe = false;
    if (fracao.size() > decimais) {
        sobe = fracao.at(decimais) >= u'5';
        fracao.truncate(decimais);
    } else {
        fracao += QString(decimais - fracao.size(), u'0');
    }
    QString tudo = inteiro + fracao;
    if (sobe) {
        qsizetype i = tudo.size() - 1;
        for (; i >= 0 && tudo.at(i) == u'9'; --i)
            tudo[i] = u'0';
        if (i < 0)
            tudo.prepend(u'1');
        else
            tudo[i] = QChar(tudo.at(i).unicode() + 1);
    }

    ValorDecimal resultado;
    resultado.inteiro = tudo.left(tudo.size() - decimais);
    resultado.fracao = tudo.right(decimais);
    qsizetype zeros = 0;
    while (zeros < resultado.inteiro.size() - 1 && resultado.inteiro.at(zeros) == u'0')
        ++zeros;
    resultado.inteiro.remove(0, zeros);
    // A value that rounds to zero carries no sign: "-0.00" is no amount.
    const bool zero = std::all_of(tudo.cbegin(), tudo.cend(), [](QChar c) { return c == u'0'; });
    resultado.negativo = std::signbit(valor) && !zero;
    return resultado;
}

QString TextoNaoFinito(double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString DataFormatada(const QDate &data, bool comMes, bool comDia)
{
    if (!data.isValid())
        return QStringLiteral("0");
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano >= 0 && ano <= 9999) {
        // Every date of every line comes here: its digits are written straight in.
        char16_t digitos[8];
        qsizetype n = 0;
        auto poe = [&](int valor, int casas) {
            for (int k = casas - 1; k >= 0; --k, valor /= 10)
                digitos[n + k] = char16_t(u'0' + valor % 10);
            n += casas;
        };
        poe(ano, 4);
        if (comMes)
            poe(mes, 2);
        if (comDia)
            poe(dia, 2);
        return QString(reinterpret_cast<const QChar *>(digitos), n);
    }
    QString texto = QString::number(data.year()).rightJustified(4, u'0');
    if (comMes)
        texto += QString::number(data.month()).rightJustified(2, u'0');
    if (comDia)
        texto += QString::number(data.day()).rightJustified(2, u'0');
    return texto;
}

}  // namespace

// --- Text fields and cleaning ---------------------------------------------------------------

// Every text field of every SIM line goes through here, so the steps (signs to spaces, hyphens
// out, accents, upper case, trim, allowed characters, width) are done in one walk.
QString CampoTexto(const QString &texto, int largura)
{
    QVarLengthArray<char16_t, 256> mapa;
    qsizetype inicio = 0;
    qsizetype fim = 0;
    LimpaEmUmaPassada(texto, u"'\"\\\r", mapa, &inicio, &fim);
    // The characters a text field keeps: digits, capitals and these signs.
    static constexpr auto permitido = [] {
        std::array<bool, 128> t{};
        for (char16_t c = u'0'; c <= u'9'; ++c)
            t[c] = true;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            t[c] = true;
        for (char16_t c : std::u16string_view(u" /\\-_()$@%&."))
            t[c] = true;
        return t;
    }();
    // Written straight into the result, then cut to what was kept.
    QString resultado(qMax(0, qMin<int>(largura, int(fim - inicio))) + 2, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(resultado.data());
    *d++ = u'"';
    int postos = 0;
    bool soEspacos = true;
    for (qsizetype i = inicio; i < fim; ++i) {
        const char16_t c = mapa[i];
        if (c >= 0x80 || !permitido[c])
            continue;
        if (c != u' ')
            soEspacos = false;
        if (postos < largura) {
            *d++ = c;
            ++postos;
        }
    }
    if (soEspacos)
        return u'"' + Espacos(largura) + u'"';
    *d++ = u'"';
    resultado.truncate(d - reinterpret_cast<const char16_t *>(resultado.constData()));
    return resultado;
}

QString LimpaTexto(const QString &texto)
{
    QVarLengthArray<char16_t, 256> limpo;
    qsizetype inicio = 0, fim = 0;
    LimpaEmUmaPassada(texto, kSinaisLimpaTexto, limpo, &inicio, &fim);
    return QString(reinterpret_cast<const QChar *>(limpo.constData() + inicio), fim - inicio);
}

QString CaracteresPermitidos(const QString &texto)
{
    static constexpr QStringView sinais = u" /\\-_()$@%&.";
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto)
        if (EhDigitoAscii(c) || (c >= u'A' && c <= u'Z') || sinais.contains(c))
            resultado.append(c);
    return resultado;
}

QString TiraAcentos(const QString &texto)
{
    const auto &tabela = TabelaAcentos();
    QString resultado = texto;
    for (QChar &c : resultado) {
        const char16_t u = c.unicode();
        if (u >= 0xC0 && u <= 0xFF && tabela[u - 0xC0] != 0)
            c = tabela[u - 0xC0];
    }
    return resultado;
}

// --- Codes and zero filling -------------------------------------------------------------------

QString TextoLimpoZeros(int largura, const QString &texto)
{
    // LimpaTexto, then its first `largura` characters or zeros in front up to `largura`, made
    // straight from the cleaned characters.
    QVarLengthArray<char16_t, 256> limpo;
    qsizetype inicio = 0, fim = 0;
    LimpaEmUmaPassada(texto, kSinaisLimpaTexto, limpo, &inicio, &fim);
    const qsizetype n = fim - inicio;
    if (largura <= 0)
        return {};
    if (n >= largura)
        return QString(reinterpret_cast<const QChar *>(limpo.constData() + inicio), largura);
    QString resultado(largura, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(resultado.data());
    std::fill(d, d + (largura - n), u'0');
    std::copy(limpo.constData() + inicio, limpo.constData() + fim, d + (largura - n));
    return resultado;
}

QString TextoZerosEsquerda(int largura, const QString &texto)
{
    const QString aparado = Apara(texto);
    return aparado.size() >= largura ? Primeiros(aparado, largura)
                                     : PreencheEsquerda(aparado, largura, u'0');
}

QString ZerosEsquerda(const QString &texto, int largura)
{
    return PreencheEsquerda(texto, largura, u'0');
}

QString ZerosDireita(int largura, const QString &texto)
{
    const int faltam = largura - int(texto.size());
    return Primeiros(texto, largura) + (faltam > 0 ? QString(faltam, u'0') : QString());
}

QString TiraPontosZeros(const QString &texto, int largura)
{
    QString semPontos = texto;
    semPontos.remove(u'.').remove(u' ');
    return ZerosEsquerda(semPontos, largura);
}

QString NumeroZerosEsquerda(const QString &texto, int largura)
{
    if (largura <= 0)
        return {};
    const QString digitos = SoDigitos(texto);
    return digitos.size() > largura ? digitos.right(largura) : ZerosEsquerda(digitos, largura);
}

QString SoDigitos(const QString &texto)
{
    // Most texts are digits already (codes, CPFs): those come back shared, not copied.
    const auto primeiro = std::find_if_not(texto.begin(), texto.end(), EhDigitoAscii);
    if (primeiro == texto.end())
        return texto;
    QString resultado(texto.size(), Qt::Uninitialized);
    QChar *fim = std::copy(texto.begin(), primeiro, resultado.begin());
    fim = std::copy_if(primeiro, texto.end(), fim, EhDigitoAscii);
    resultado.truncate(fim - resultado.begin());
    return resultado;
}

QString SoNumeros(const QString &texto)
{
    // One character passes EhDigito exactly when it is "0" to "9".
    return SoDigitos(texto);
}

bool EhDigito(const QString &texto)
{
    return !texto.isEmpty() && QStringView(u"0123456789").contains(texto);
}

// --- Dates, amounts and check digits ---------------------------------------------------------

QString DataAAAAMMDD(const QDate &data) { return DataFormatada(data, true, true); }
QString DataAAAAMMDD(const QDateTime &dataHora) { return DataAAAAMMDD(dataHora.date()); }
QString DataAAAAMM(const QDate &data) { return DataFormatada(data, true, false); }
QString DataAAAAMM(const QDateTime &dataHora) { return DataAAAAMM(dataHora.date()); }

QString DataAA(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("0");
    return QString::number(std::abs(data.year()) % 100).rightJustified(2, u'0');
}

QString DataAA(const QDateTime &dataHora) { return DataAA(dataHora.date()); }

// The usual amounts, worked on a character buffer: the shortest decimal text of the double,
// rounded half away from zero at the decimals asked for, into `resultado` (100 characters).
// Returns its length, or 0 where the value is not one of those amounts.
static size_t ValorComPontoRapido(double valor, int decimais, char *resultado)
{
    if (!(std::fabs(valor) < 1e15) || decimais > 20)
        return 0;
    char texto[64];
    const auto [fimTexto, erro] = std::to_chars(texto, texto + sizeof texto, std::fabs(valor), std::chars_format::fixed);
    if (erro != std::errc())
        return 0;
    const std::string_view s(texto, size_t(fimTexto - texto));
    const size_t ponto = s.find('.');
    const std::string_view inteiro = s.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : s.substr(ponto + 1);
    char digitos[96];
    size_t n = 0;
    digitos[n++] = '0';  // room for a carry
    for (char c : inteiro)
        digitos[n++] = c;
    for (int i = 0; i < decimais; ++i)
        digitos[n++] = size_t(i) < fracao.size() ? fracao[size_t(i)] : '0';
    if (size_t(decimais) < fracao.size() && fracao[size_t(decimais)] >= '5') {
        size_t i = n;
        while (i > 0 && digitos[i - 1] == '9')
            digitos[--i] = '0';
        if (i > 0)
            ++digitos[i - 1];
    }
    const size_t casasInteiras = n - size_t(decimais);
    size_t primeiro = 0;
    while (primeiro + 1 < casasInteiras && digitos[primeiro] == '0')
        ++primeiro;
    bool zero = true;
    for (size_t i = 0; i < n; ++i)
        zero = zero && digitos[i] == '0';
    size_t r = 0;
    if (std::signbit(valor) && !zero)  // "-0.00" is no amount
        resultado[r++] = '-';
    for (size_t i = primeiro; i < casasInteiras; ++i)
        resultado[r++] = digitos[i];
    if (decimais > 0) {
        resultado[r++] = '.';
        for (size_t i = casasInteiras; i < n; ++i)
            resultado[r++] = digitos[i];
    }
    return r;
}

QString ValorComPonto(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return TextoNaoFinito(valor);
    char rapido[100];
    if (const size_t n = ValorComPontoRapido(valor, qMax(decimais, 0), rapido))
        return QString::fromLatin1(rapido, qsizetype(n));
    const ValorDecimal v = Arredonda(valor, decimais);
    QString texto = v.negativo ? QStringLiteral("-") : QString();
    texto += v.inteiro;
    if (!v.fracao.isEmpty())
        texto += u'.' + v.fracao;
    return texto;
}

double ArredondaDecimais(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return valor;
    // The usual amounts are read back from the character buffer, without a QString.
    char rapido[100];
    if (const size_t n = ValorComPontoRapido(valor, qMax(decimais, 0), rapido)) {
        double lido = 0;
        if (std::from_chars(rapido, rapido + n, lido).ec == std::errc())
            return lido;
    }
    return ValorComPonto(valor, decimais).toDouble();
}

QString FormataMascara(const QString &mascara, double valor)
{
    const qsizetype virgula = mascara.indexOf(u',');
    const int decimais = virgula < 0 ? 0 : int(mascara.size() - virgula - 1);

    QString texto;
    if (std::isfinite(valor)) {
        const ValorDecimal v = Arredonda(valor, decimais);
        texto = (v.negativo ? QStringLiteral("-") : QString()) + v.inteiro;
        // A picture without decimals gets no comma: a trailing one would also shift every
        // thousands point one place to the left.
        if (virgula >= 0)
            texto += u',' + v.fracao;
    } else {
        texto = TextoNaoFinito(valor);
    }

    // Thousands points where the picture has them, counted from the right.
    qsizetype n = texto.size();
    for (qsizetype i = mascara.size() - 1; i >= 0 && n > 0; --i) {
        if (mascara.at(i) == u'.')
            texto.insert(n, u'.');
        else
            --n;
    }
    texto = PreencheEsquerda(texto, int(mascara.size()), u' ');

    // A point right behind the minus sign is dropped and the sign takes its place.
    qsizetype sinal = 0;
    while (sinal < texto.size() && texto.at(sinal) == u' ')
        ++sinal;
    if (sinal + 1 < texto.size() && texto.at(sinal) == u'-' && texto.at(sinal + 1) == u'.') {
        texto[sinal] = u' ';
        texto[sinal + 1] = u'-';
    }
    return texto;
}

QString DigitoModulo11(const QString &texto)
{
    const QString digitos = SoNumeros(texto);
    const qint64 n = digitos.size();
    qint64 soma = 0;
    for (qint64 i = 0; i < n; ++i)
        soma += (digitos.at(i).unicode() - u'0') * (n + 1 - i);
    return QString::number(((soma * 10) % 11) % 10);
}

quint16 UltimoDiaMes(quint16 mes, quint16 ano)
{
    int mesSeguinte = mes + 1;
    int anoSeguinte = ano;
    if (mes == 12) {
        mesSeguinte = 1;
        ++anoSeguinte;
    }
    const QDate primeiro(anoSeguinte, mesSeguinte, 1);
    if (!primeiro.isValid())
        throw std::invalid_argument("Invalid argument to date encode");
    return quint16(primeiro.addDays(-1).day());
}

// --- Small text helpers ----------------------------------------------------------------------

bool EstaVazio(const QString &texto)
{
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

QString TiraEspacos(const QString &texto)
{
    QString resultado = texto;
    return resultado.remove(u' ');
}

QString TiraEspacosEsquerda(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == u' ')
        ++i;
    return texto.mid(i);
}

QString TiraEspacosDireita(const QString &texto)
{
    qsizetype fim = texto.size();
    while (fim > 1 && texto.at(fim - 1) == u' ')
        --fim;
    return texto.left(fim);
}

QString Espacos(int quantidade)
{
    return RepeteCaractere(quantidade, u' ');
}

QString RepeteCaractere(int quantidade, QChar caractere)
{
    return quantidade <= 0 ? QString() : QString(quantidade, caractere);
}

QString CompletaEspacos(const QString &texto, int largura)
{
    if (texto.size() < largura)
        return texto + Espacos(largura - int(texto.size()));
    return Primeiros(texto, largura);
}

QString Direita(const QString &texto, int quantidade)
{
    if (quantidade <= 0)
        return {};
    return texto.size() <= quantidade ? texto : texto.right(quantidade);
}

QString MaiusculasAscii(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return resultado;
}

QString SeEntao(bool condicao, const QString &seVerdadeiro, const QString &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// --- Account codes ---------------------------------------------------------------------------

QString ConverteConta(const QString &conta, const QString &estado, const QString &ano)
{
    if (estado == u"CE") {
        static const QHash<QString, QString> contasFixas = {
            {QStringLiteral("113810800"), QStringLiteral("100010000")},
            {QStringLiteral("113810900"), QStringLiteral("100020000")},
            {QStringLiteral("218810111"), QStringLiteral("100030000")},
            {QStringLiteral("218810102"), QStringLiteral("100040000")},
            {QStringLiteral("113211300"), QStringLiteral("100050000")},
            {QStringLiteral("218810108"), QStringLiteral("100060000")},
            {QStringLiteral("218810104"), QStringLiteral("100070000")},
            {QStringLiteral("218920700"), QStringLiteral("100080000")},
        };
        // Every test looks at the account as given; a later match overrides an earlier one.
        QString resultado = conta;
        const QString prefixo = conta.left(4);
        if (prefixo == u"3211" || prefixo == u"3212")
            resultado = QStringLiteral("10000") + ano;
        if (prefixo == u"3237")
            resultado = QStringLiteral("199999999");
        return contasFixas.value(conta, resultado);
    }
    if (estado == u"SP") {
        if (ano != u"2010")
            return conta;
        // The 2010 chart of accounts replaced these codes of the old one.
        static const QHash<QString, QString> plano2010 = [] {
            const struct {
                std::initializer_list<const char *> antigas;
                const char *nova;
            } grupos[] = {
                {{"111120700"}, "111120804"},
                {{"115110000", "115120000", "115119900"}, "111140101"},
                {{"115130000", "115140000"}, "111140102"},
                {{"115150100", "115150200", "115150300", "115150400", "115150500"}, "111140105"},
                {{"115160000"}, "111140103"},
                {{"115320000"}, "111140301"},
                {{"115510000"}, "111140601"},
                {{"115590000"}, "111140699"},
                {{"115610000"}, "115810000"},
                {{"115800000"}, "115890000"},
                {{"115210000", "115220000", "115230000", "115290000"}, "111140202"},
                {{"123200000"}, "123270000"},
                {{"222510100"}, "222540101"},
                {{"222510000"}, "222540000"},
                {{"222510300"}, "222540100"},
                {{"222510200"}, "222540102"},
                {{"222510301"}, "222540203"},
                {{"222510400"}, "222540104"},
                {{"222520000"}, "222540200"},
                {{"222520100"}, "222540201"},
                {{"222520200"}, "222540202"},
                {{"222520300"}, "222550200"},
                {{"222520301", "222520701", "222520702"}, "222550203"},
                {{"222520302", "222510302"}, "222550103"},
                {{"222520400", "222520800"}, "222550104"},
                {{"222520500"}, "222550201"},
                {{"222520600"}, "222550202"},
                {{"222530100", "222530200"}, "222550301"},
                {{"295110000"}, "295110200"},
                {{"295120000"}, "295120200"},
            };
            QHash<QString, QString> tabela;
            for (const auto &grupo : grupos)
                for (const char *antiga : grupo.antigas)
                    tabela.insert(QLatin1String(antiga), QLatin1String(grupo.nova));
            return tabela;
        }();
        return plano2010.value(conta, conta);
    }
    return conta;
}

bool LeValorMoeda(const QString &texto, qint64 &valor)
{
    static const QRegularExpression numero(QStringLiteral("^([-+]?)([0-9]{1,14})(?:\\.([0-9]{0,4}))?$"));
    const auto m = numero.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    const QString decimais = (m.captured(3) + QStringLiteral("0000")).left(4);
    valor = m.captured(2).toLongLong() * 10000 + decimais.toLongLong();
    if (m.captured(1) == QLatin1String("-"))
        valor = -valor;
    return true;
}
