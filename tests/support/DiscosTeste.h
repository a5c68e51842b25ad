// Disks that fail, for the tests of files written whole or not at all.
#pragma once

#include "ArquivoInteiro.h"

#include <QString>
#include <QTemporaryDir>

// A small real disk: a tmpfs of a few pages mounted on a temporary folder and unmounted again by
// the destructor. Mounting needs the right to mount (root in the test container); where it is
// missing, Montado() is false and Motivo() says why.
class DiscoPequeno {
public:
    explicit DiscoPequeno(int kilobytes);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno &) = delete;
    DiscoPequeno &operator=(const DiscoPequeno &) = delete;

    bool Montado() const { return montado_; }
    const QString &Motivo() const { return motivo_; }
    QString Pasta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool montado_ = false;
    QString motivo_;
};

// A file on a disk that takes `limite` bytes of it and then refuses with the system's error
// `erro`.
class DiscoQueFalha : public ArquivoInteiro {
public:
    DiscoQueFalha(const QString &caminho, qint64 limite, int erro) : ArquivoInteiro(caminho), limite_(limite), erro_(erro) {}

protected:
    std::error_code GravaNoDisco(const char *dados, qint64 tamanho) override;

private:
    qint64 limite_;
    qint64 gravados_ = 0;
    int erro_;
};

// A file the disk takes but never confirms: putting it on the disk (the sync before it takes its
// name) fails with the system's error `erro`. Its folder's sync does not.
class DiscoQueNaoConfirma : public ArquivoInteiro {
public:
    DiscoQueNaoConfirma(const QString &caminho, int erro) : ArquivoInteiro(caminho), erro_(erro) {}

protected:
    std::error_code SincronizaNoDisco(int fd) override;

private:
    int erro_;
};
