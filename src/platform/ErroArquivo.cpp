/*
 * Turns a system error code or a Qt file error kind into a short Portuguese cause, and carries
 * that cause with its message and path in an exception. CausaErroGravacao chooses which source to
 * trust for a failed write, and CausaErroArquivo puts the choice into words.
 */
#include "ErroArquivo.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

// The message is passed to std::runtime_error as a std::string; the path and cause are moved in.
ErroArquivo::ErroArquivo(const QString &mensagem, QString caminho, QString causa)
    : std::runtime_error(mensagem.toStdString()), caminho_(std::move(caminho)), causa_(std::move(causa))
{
}

QString CausaErroArquivo(std::error_code erro, QFileDevice::FileError tipo)
{
    if (erro) {
        using E = std::errc;
        struct Causa {
            E condicao;
            const char *texto;
        };
        static const Causa causas[] = {
            {E::no_space_on_device, "disco cheio"},
            {E::permission_denied, "sem permissão de gravação"},
            {E::operation_not_permitted, "sem permissão de gravação"},
            {E::read_only_file_system, "disco somente para leitura"},
            {E::io_error, "falha do disco (erro de entrada e saída)"},
            {E::no_such_file_or_directory, "a pasta não existe"},
            {E::not_a_directory, "o caminho não é uma pasta"},
            {E::is_a_directory, "existe uma pasta com este nome"},
            {E::too_many_files_open, "arquivos abertos demais"},
            {E::too_many_files_open_in_system, "arquivos abertos demais"},
            {E::file_too_large, "arquivo maior do que o disco permite"},
            {E::filename_too_long, "nome de arquivo longo demais"},
            {E::device_or_resource_busy, "arquivo em uso por outro programa"},
            {E::text_file_busy, "arquivo em uso por outro programa"},
            {E::not_enough_memory, "memória insuficiente"},
            {E::no_such_device, "disco não disponível"},
            {E::no_such_device_or_address, "disco não disponível"},
        };
        // Comparing with std::errc matches any category that maps to that condition, so the same
        // system error is found on each platform.
        for (const Causa &c : causas)
            if (erro == c.condicao)
                return QString::fromUtf8(c.texto);
#ifdef EDQUOT
        // EDQUOT is not among the std::errc values, so it is compared raw, and only where the
        // platform defines it.
        if (erro.category() == std::generic_category() && erro.value() == EDQUOT)
            return QStringLiteral("cota de disco do usuário esgotada");
#endif
        // An unlisted system error is reported by its number.
        return QStringLiteral("erro do sistema nº %1").arg(erro.value());
    }
    switch (tipo) {
    case QFileDevice::ResourceError:
        return QStringLiteral("disco cheio ou recursos do sistema esgotados");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de gravação");
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser aberto");
    case QFileDevice::ReadError:
        return QStringLiteral("falha de leitura do disco");
    case QFileDevice::RenameError:
        return QStringLiteral("o arquivo não pôde receber o seu nome");
    case QFileDevice::RemoveError:
        return QStringLiteral("o arquivo não pôde ser apagado");
    default:
        return QStringLiteral("falha de gravação no disco");
    }
}

QString CausaErroGravacao(const QFileDevice &arquivo, const QString &caminho, int numero)
{
    // A device that records no error is treated as a failed write.
    const QFileDevice::FileError tipo = arquivo.error() == QFileDevice::NoError ? QFileDevice::WriteError : arquivo.error();
    // A full disk is reported when the OS says so (ENOSPC) or when the target folder's volume
    // shows zero bytes free. Permission errors skip the free-space check so they are not
    // mislabelled.
    if (numero == ENOSPC ||
        (tipo != QFileDevice::PermissionsError && QStorageInfo(QFileInfo(caminho).absolutePath()).bytesAvailable() == 0))
        return CausaErroArquivo(std::make_error_code(std::errc::no_space_on_device));
    // A number of 0 gives an empty error_code, so the cause falls back to the Qt error kind.
    return CausaErroArquivo(numero != 0 ? std::error_code(numero, std::generic_category()) : std::error_code(), tipo);
}
