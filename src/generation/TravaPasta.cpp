#include "TravaPasta.h"

#include <QDir>
#include <QLockFile>

PastaReservada ReservaPastaDaGeracao(const QString &pasta, const QString &nomeTrava, const QString &uso, const QString &conselho)
{
    PastaReservada r;
    const QString arquivo = QDir(pasta).filePath(nomeTrava);
    auto trava = std::make_unique<QLockFile>(arquivo);
    // A run takes as long as it takes: the lock is never taken for abandoned by its age, only
    // when the program that held it on this computer is gone.
    trava->setStaleLockTime(0);
    if (trava->tryLock(0)) {
        r.trava = std::move(trava);
        return r;
    }
    QString nativa = QDir::toNativeSeparators(pasta);
    if (!nativa.endsWith(QDir::separator()))
        nativa += QDir::separator();
    qint64 processo = 0;
    QString computador, programa;
    if (trava->error() == QLockFile::LockFailedError && trava->getLockInfo(&processo, &computador, &programa)) {
        r.outraGeracao = true;
        r.recusa = QStringLiteral("Outra geração de arquivos %1 (%2) (computador %3, processo %4).\n"
                                  "Aguarde o fim dela%5\n"
                                  "Se nenhuma geração estiver em andamento, apague o arquivo %6.")
                       .arg(uso, nativa, computador.isEmpty() ? QStringLiteral("?") : computador, QString::number(processo),
                            conselho, QDir::toNativeSeparators(arquivo));
    } else {
        r.recusa = QStringLiteral("Não foi possível reservar a pasta (%1) para a geração: %2.")
                       .arg(nativa, trava->error() == QLockFile::PermissionError ? QStringLiteral("sem permissão de gravação")
                                                                                 : QStringLiteral("a pasta está em uso ou inacessível"));
    }
    return r;
}
