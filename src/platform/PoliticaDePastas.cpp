// The folder policy of ArquivoInteiro: what mode a file of the suite may have in a folder, and
// which folders are the user's alone, where working files may be left and taken back.
#include "ArquivoInteiro.h"

#include "PastaSegura.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

unsigned ArquivoInteiro::ModoPermitido(const QString &caminho, unsigned modo)
{
    struct stat pasta {};
    const bool compartilhada =
        ::stat(PastaPresa::NoSistema(QFileInfo(caminho).absolutePath()).constData(), &pasta) == 0 && (pasta.st_mode & S_ISGID);
    return modo & 07777 & ~unsigned(S_IWOTH) & ~unsigned(compartilhada ? 0 : S_IWGRP);
}

bool ArquivoInteiro::PastaSoDoUsuario(const QString &pasta)
{
    try {
        ::close(AbrePastaSegura(pasta, RegraDaPasta::SoDoUsuario, false).fd);
        return true;
    } catch (const RecusaDaPasta &) {
        return false;
    }
}
