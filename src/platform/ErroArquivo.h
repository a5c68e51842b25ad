// The error of a file that could not be written or read, and its cause in the user's words.
#pragma once

#include <QFileDevice>
#include <QString>

#include <stdexcept>
#include <system_error>

// A file that could not be created, written or closed. what() is the message for the user,
// in Portuguese, with the file and the cause.
class ErroArquivo : public std::runtime_error {
public:
    ErroArquivo(const QString &mensagem, QString caminho, QString causa);
    // The final name of the file concerned.
    const QString &Caminho() const { return caminho_; }
    // The cause alone, as CausaErroArquivo words it ("disco cheio").
    const QString &Causa() const { return causa_; }

private:
    QString caminho_;
    QString causa_;
};

// The cause of a failed file operation in words the user understands ("disco cheio", "sem
// permissão de gravação"...): from the system's error when there is one, else from Qt's kind of
// error. Never the system's own English text, and never an empty or "unknown" cause.
QString CausaErroArquivo(std::error_code erro, QFileDevice::FileError tipo = QFileDevice::UnspecifiedError);

// The cause of a write through a Qt file that failed, into the folder of `caminho`, worded as
// CausaErroArquivo words it. Qt tells a write refused for want of space only sometimes as such
// (at times with no text at all: "Erro desconhecido"): a disk with no room left says it plainly.
// `numero`: the system's error of the call that failed, when the caller has it.
QString CausaErroGravacao(const QFileDevice &arquivo, const QString &caminho, int numero = 0);
