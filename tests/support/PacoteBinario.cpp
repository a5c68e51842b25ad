#include "PacoteBinario.h"

#include <cstring>

namespace pacote {

QByteArray LittleEndian(quint64 v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

namespace {

QByteArray Nome(const QByteArray &nome) { return char(nome.size()) + nome; }

QByteArray Propriedades(const std::vector<Propriedade> &props)
{
    QByteArray out = LittleEndian(props.size(), 2);
    for (const Propriedade &p : props)
        out += Nome(p.nome) + LittleEndian(p.tamanho, 2) + LittleEndian(p.tipo, 2) + p.valor;
    return out;
}

}  // namespace

Propriedade Largura(quint16 largura) { return {"WIDTH", 2, UInt, LittleEndian(largura, 2)}; }

Propriedade Subtipo(const QByteArray &subtipo) { return {"SUBTYPE", 1, quint16(ZString | Variavel), char(subtipo.size()) + subtipo}; }

Propriedade LogAlteracoes(const std::vector<quint32> &triplas)
{
    QByteArray valor = LittleEndian(triplas.size(), 4);
    for (quint32 t : triplas)
        valor += LittleEndian(t, 4);
    return {"CHANGE_LOG", 4, quint16(UInt | Vetor), valor};
}

Valor Nulo() { return {Valor::Nulo, {}}; }
Valor Igual() { return {Valor::Igual, {}}; }
Valor Texto(const QByteArray &cp1252, int bytesDoTamanho) { return {Valor::Dado, LittleEndian(cp1252.size(), bytesDoTamanho) + cp1252}; }
Valor Inteiro(qint64 v, int bytes) { return {Valor::Dado, LittleEndian(quint64(v), bytes)}; }
Valor Real(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return {Valor::Dado, LittleEndian(bits, 8)};
}

Pacote &Pacote::Campo(const QByteArray &nome, quint16 tamanho, quint16 tipo, quint16 atributos, const std::vector<Propriedade> &props)
{
    ++campos_;
    descricao_ += Nome(nome) + LittleEndian(tamanho, 2) + LittleEndian(tipo, 2) + LittleEndian(atributos, 2) + Propriedades(props);
    return *this;
}

Pacote &Pacote::DoPacote(const Propriedade &p)
{
    doPacote_.push_back(p);
    return *this;
}

Pacote &Pacote::Registro(quint8 situacao, const std::vector<Valor> &valores)
{
    ++registros_;
    QByteArray bits((campos_ + 3) / 4, '\0');
    QByteArray dados;
    for (size_t i = 0; i < valores.size(); ++i) {
        const int estado = valores[i].tipo == Valor::Nulo ? 1 : valores[i].tipo == Valor::Igual ? 2 : 0;
        bits[qsizetype(i / 4)] = char(bits[qsizetype(i / 4)] | (estado << (2 * (i % 4))));
        dados += valores[i].bytes;
    }
    dados_ += char(situacao) + bits + dados;
    return *this;
}

QByteArray Pacote::Bytes() const
{
    const QByteArray metadados = descricao_ + Propriedades(doPacote_);
    QByteArray out("\x96\x19\xE0\xBD", 4);
    out += LittleEndian(1, 4) + LittleEndian(18, 4) + LittleEndian(campos_, 2) + LittleEndian(registros_, 4);
    out += LittleEndian(3, 4) + LittleEndian(24 + metadados.size(), 2);
    return out + metadados + dados_;
}

QByteArray ListaBinaria(const std::vector<std::pair<QByteArray, QByteArray>> &linhas)
{
    Pacote p;
    p.Campo("CODIGO", 1, ZString | Variavel, 0, {Largura(20), Subtipo("FixedChar")});
    p.Campo("DESCRICAO", 1, ZString | Variavel, 0, {Largura(250)});
    std::vector<quint32> log;
    for (const auto &[codigo, descricao] : linhas) {
        p.Registro(Inserido, {Texto(codigo), Texto(descricao)});
        log.insert(log.end(), {quint32(log.size() / 3 + 1), 0, Inserido});
    }
    p.DoPacote(LogAlteracoes(log));
    return p.Bytes();
}

}  // namespace pacote
