// Client-dataset packets in the binary form, put together byte by byte from the published
// layout (little-endian; a 24-byte header, the fields with their properties, the packet's
// properties, then each record: a status byte, two bits per field and the values), so that the
// reader is tested against the layout and not against itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace pacote {

// Field kinds as the packet numbers them, and the flag of a value stored with its length.
enum Tipo : quint16 { Int = 1, UInt = 2, Bool = 3, Float = 4, Bcd = 5, Date = 6, Time = 7, TimeStamp = 8, ZString = 9, Unicode = 10, Bytes = 11 };
constexpr quint16 Variavel = 0x40;
constexpr quint16 Vetor = 0x80;
constexpr quint16 Obrigatorio = 0x04;

// Record statuses.
enum Situacao : quint8 { Lido = 0, Original = 1, Excluido = 2, Inserido = 4, Alterado = 8 };

struct Propriedade {
    QByteArray nome;
    quint16 tamanho = 0;
    quint16 tipo = 0;
    QByteArray valor;  // as stored after the type (length or count included)
};
Propriedade Largura(quint16 largura);                       // WIDTH
Propriedade Subtipo(const QByteArray &subtipo);             // SUBTYPE
Propriedade LogAlteracoes(const std::vector<quint32> &triplas);  // CHANGE_LOG: record, replaced, status

// One field's value in a record: NULL, unchanged from the original, or the stored bytes.
struct Valor {
    enum { Nulo, Igual, Dado } tipo = Dado;
    QByteArray bytes;
};
Valor Nulo();
Valor Igual();
Valor Texto(const QByteArray &cp1252, int bytesDoTamanho = 1);  // length, then the bytes
Valor Inteiro(qint64 v, int bytes);
Valor Real(double v);

QByteArray LittleEndian(quint64 v, int bytes);

class Pacote {
public:
    Pacote &Campo(const QByteArray &nome, quint16 tamanho, quint16 tipo, quint16 atributos = 0,
                  const std::vector<Propriedade> &props = {});
    Pacote &DoPacote(const Propriedade &p);
    Pacote &Registro(quint8 situacao, const std::vector<Valor> &valores);
    // The whole packet, its header giving where the records begin.
    QByteArray Bytes() const;

private:
    int campos_ = 0;
    int registros_ = 0;
    QByteArray descricao_;
    std::vector<Propriedade> doPacote_;
    QByteArray dados_;
};

// A code list as the suite saves it: CODIGO fixed text of 20, DESCRICAO text of 250, every row
// inserted since the list was created.
QByteArray ListaBinaria(const std::vector<std::pair<QByteArray, QByteArray>> &linhas);

}  // namespace pacote
