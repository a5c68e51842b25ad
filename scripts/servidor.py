"""The file work of scripts/servidor, done through descriptors.

Folders others may write (the data folder scripts/demo shares with the group, the year folders
of the server's user, the suite's shared folder) are never trusted by name: every file and
folder is opened relative to a folder opened the same way, without following a link, and
changed through its descriptor, so that a link put in place of one never leads root's copy,
owner or mode elsewhere.

    servidor.py estado DADOS BASES
        one line per year database of DADOS (ARQ<ano>/KELVRO<ano>.FDB): "<ano> <situação>",
        where the situação is "copiar" (the server has no copy), "aposentar" (the server's copy
        is as new as the original or newer: the original is only to be retired) or
        "original-mais-nova <original> <servidor>" (the original changed after the server's copy
        was made: switching would lose that work), or "guardada <caminho>" for an original
        already retired; exits 1 when a file is not a plain file.
    servidor.py ajusta BASES UID GID
        every server copy (BASES/ARQ<ano>/KELVRO<ano>.FDB) owned by UID:GID with mode 0660;
        prints "ajustada <caminho>" for each one changed and "base <caminho>" for each one.
    servidor.py arquivos DADOS ARQUIVOS GID ANO
        the code lists of TABDEF and the files of the year folders (no database, lock or file
        half-written), those the shared folder lacks, owned by root and the group with mode 0660
        in folders of mode 2770; prints "mudou" when it changed anything.
    servidor.py final BASES UID GID INI_NOVO INI
        the last step, all at once while no program of the suite holds any of the originals:
        copies each year database of the data folder (DADOS in PRALM_DADOS) the server lacks,
        opens each through the server (ISC_USER and ISC_PASSWORD of the environment), retires
        each original under a name that says where its data went, then puts INI_NOVO in place
        of INI ("-" leaves it). Exits 3 when a program holds a database.

PRALM_SERVIDOR_INTERROMPE=<passo> stops the final step where a crash could (after "copia",
"verifica", "aposenta" or "troca"), as the tests of a set-up stopped midway need.
"""

import errno
import fcntl
import os
import re
import stat
import subprocess
import sys
import time

ABRE_PASTA = os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC
ABRE_ARQUIVO = os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC
NOME_ANO = re.compile(r"ARQ([0-9]{4})")
APOSENTADA = ".copiada-para-o-servidor"


def falha(texto, codigo=1):
    print("scripts/servidor: " + texto, file=sys.stderr)
    sys.exit(codigo)


def erro_do_sistema(tipo, valor, rastro):
    if isinstance(valor, OSError):
        print("scripts/servidor: %s: %s" % (valor.filename or "", valor.strerror), file=sys.stderr)
        os._exit(1)
    sys.__excepthook__(tipo, valor, rastro)


sys.excepthook = erro_do_sistema


def interrompe(passo):
    if os.environ.get("PRALM_SERVIDOR_INTERROMPE") == passo:
        print("scripts/servidor: interrompido depois de \"%s\" (PRALM_SERVIDOR_INTERROMPE)" % passo, file=sys.stderr)
        os._exit(1)


def abre_pasta(caminho, dir_fd=None, ausente_ok=False):
    try:
        return os.open(caminho, ABRE_PASTA, dir_fd=dir_fd)
    except FileNotFoundError:
        if ausente_ok:
            return None
        raise
    except OSError as e:
        if e.errno in (errno.ELOOP, errno.ENOTDIR):
            falha("%s não é uma pasta (um link?): ponha no lugar a pasta verdadeira." % caminho)
        raise


def abre_arquivo(pasta_fd, nome, mostra):
    """A plain file of the folder, never through a link; None when it is not there."""
    try:
        fd = os.open(nome, ABRE_ARQUIVO, dir_fd=pasta_fd)
    except FileNotFoundError:
        return None
    except OSError as e:
        if e.errno == errno.ELOOP:
            falha("%s é um link simbólico: ponha no lugar o arquivo verdadeiro, ou apague o link." % mostra)
        raise
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        os.close(fd)
        falha("%s não é um arquivo comum: ponha no lugar o arquivo verdadeiro, ou apague-o." % mostra)
    return fd


def pastas_de_ano(pasta_fd):
    """(ano, nome) of the ARQ<ano> folders, in order."""
    anos = []
    for nome in sorted(os.listdir(pasta_fd)):
        m = NOME_ANO.fullmatch(nome)
        if m:
            anos.append((m.group(1), nome))
    return anos


def originais(dados):
    """(ano, pasta, pasta_fd, nome, fd) of each year database of the data folder."""
    dados_fd = abre_pasta(dados)
    achadas = []
    for ano, pasta in pastas_de_ano(dados_fd):
        pasta_fd = abre_pasta(pasta, dados_fd, ausente_ok=True)
        if pasta_fd is None:
            continue
        nome = "KELVRO%s.FDB" % ano
        fd = abre_arquivo(pasta_fd, nome, "%s/%s/%s" % (dados, pasta, nome))
        if fd is None:
            os.close(pasta_fd)
            continue
        achadas.append((ano, pasta, pasta_fd, nome, fd))
    return achadas


def copia_do_servidor(bases_fd, bases, pasta, nome):
    """The server's copy's descriptor, None when the server has none."""
    pasta_fd = abre_pasta(pasta, bases_fd, ausente_ok=True)
    if pasta_fd is None:
        return None
    try:
        return abre_arquivo(pasta_fd, nome, "%s/%s/%s" % (bases, pasta, nome))
    finally:
        os.close(pasta_fd)


def quando(ns):
    return time.strftime("%d/%m/%Y %H:%M:%S", time.localtime(ns / 1e9))


def situacao(original_fd, copia_fd):
    if copia_fd is None:
        return "copiar"
    mo, mc = os.fstat(original_fd).st_mtime_ns, os.fstat(copia_fd).st_mtime_ns
    if mo > mc:
        # Written after the copy was made or last used: the users kept working on it.
        return "original-mais-nova %s %s" % (quando(mo).replace(" ", "_"), quando(mc).replace(" ", "_"))
    return "aposentar"


def estado(dados, bases):
    bases_fd = abre_pasta(bases, ausente_ok=True)
    vivas = set()
    for ano, pasta, _, nome, fd in originais(dados):
        copia = copia_do_servidor(bases_fd, bases, pasta, nome) if bases_fd is not None else None
        print("%s %s" % (ano, situacao(fd, copia)))
        vivas.add(ano)
    # Those already retired, so that every run says where they are.
    dados_fd = abre_pasta(dados)
    for ano, pasta in pastas_de_ano(dados_fd):
        pasta_fd = abre_pasta(pasta, dados_fd, ausente_ok=True)
        if ano in vivas or pasta_fd is None:
            continue
        for nome in sorted(os.listdir(pasta_fd)):
            if nome.startswith("KELVRO%s.FDB%s" % (ano, APOSENTADA)):
                print("%s guardada %s/%s/%s" % (ano, dados, pasta, nome))
        os.close(pasta_fd)


def ajusta(bases, dono, grupo):
    bases_fd = abre_pasta(bases)
    for ano, pasta in pastas_de_ano(bases_fd):
        pasta_fd = abre_pasta(pasta, bases_fd)
        nome = "KELVRO%s.FDB" % ano
        mostra = "%s/%s/%s" % (bases, pasta, nome)
        fd = abre_arquivo(pasta_fd, nome, mostra)
        if fd is None:
            continue
        st = os.fstat(fd)
        if (st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)) != (dono, grupo, 0o660):
            os.fchown(fd, dono, grupo)
            os.fchmod(fd, 0o660)
            print("ajustada " + mostra)
        print("base " + mostra)
        os.close(fd)
        os.close(pasta_fd)


def grava(fonte, alvo):
    while True:
        bloco = os.read(fonte, 1 << 20)
        if not bloco:
            break
        os.write(alvo, bloco)
    os.fsync(alvo)


def novo_arquivo(pasta_fd, nome):
    try:
        os.unlink(nome, dir_fd=pasta_fd)
    except FileNotFoundError:
        pass
    return os.open(nome, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600, dir_fd=pasta_fd)


def arquivos(dados, destino, grupo, ano):
    mudou = False

    def pasta_do_grupo(pai_fd, nome):
        nonlocal mudou
        fd = abre_pasta(nome, pai_fd, ausente_ok=True)
        if fd is None:
            os.mkdir(nome, 0o700, dir_fd=pai_fd)
            fd = abre_pasta(nome, pai_fd)
            mudou = True
        st = os.fstat(fd)
        if (st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)) != (0, grupo, 0o2770):
            os.fchown(fd, 0, grupo)
            os.fchmod(fd, 0o2770)
            mudou = True
        return fd

    pai, base = os.path.split(destino)
    raiz_fd = pasta_do_grupo(abre_pasta(pai), base)
    pastas = [("ARQ" + ano, None)]
    if dados:
        dados_fd = abre_pasta(dados)
        for nome in sorted(os.listdir(dados_fd)):
            if nome == "TABDEF" or NOME_ANO.fullmatch(nome):
                try:
                    pastas.append((nome, os.open(nome, ABRE_PASTA, dir_fd=dados_fd)))
                except OSError as e:
                    # Gone meanwhile, or a link (the group may write the data folder): nothing is
                    # copied through it, and the run goes on with the rest.
                    if e.errno in (errno.ENOENT, errno.ELOOP, errno.ENOTDIR):
                        continue
                    raise
    for nome, origem_fd in pastas:
        destino_fd = pasta_do_grupo(raiz_fd, nome)
        if origem_fd is None:
            continue
        for arquivo in sorted(os.listdir(origem_fd)):
            if re.search(r"(?i)\.FDB$|\.FDB\.|\.LCK$|\.parcial$", arquivo) or arquivo == "versao-demo":
                continue
            try:
                os.stat(arquivo, dir_fd=destino_fd, follow_symlinks=False)
                continue  # kept as it is: the users' saved choices stay theirs
            except FileNotFoundError:
                pass
            try:
                fonte = os.open(arquivo, ABRE_ARQUIVO, dir_fd=origem_fd)
            except OSError as e:
                if e.errno == errno.ELOOP:
                    continue
                raise
            if not stat.S_ISREG(os.fstat(fonte).st_mode):
                os.close(fonte)
                continue
            temporario = "." + arquivo + ".parcial"
            alvo = novo_arquivo(destino_fd, temporario)
            grava(fonte, alvo)
            os.fchown(alvo, 0, grupo)
            os.fchmod(alvo, 0o660)
            os.close(alvo)
            os.close(fonte)
            os.rename(temporario, arquivo, src_dir_fd=destino_fd, dst_dir_fd=destino_fd)
            mudou = True
    if mudou:
        print("mudou")


def abre_pelo_servidor(caminho):
    """True when the database opens through the server as the suite's user."""
    ambiente = {k: v for k, v in os.environ.items() if k not in ("FIREBIRD", "FIREBIRD_LOCK")}
    r = subprocess.run(["isql-fb", "-q", "-b", "localhost/3050:" + caminho], input=b"SELECT COUNT(*) FROM RDB$RELATIONS;\n",
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=ambiente)
    return r.returncode == 0, r.stdout.decode("utf-8", "replace").strip()


def final(bases, dono, grupo, ini_novo, ini, dados):
    bases_fd = abre_pasta(bases)
    achadas = originais(dados) if dados else []
    # Every original held at once, from before the copy until it is retired: a program of the
    # suite opening one in between would write where nobody will look again.
    for ano, pasta, _, nome, fd in achadas:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print("%s/%s/%s" % (dados, pasta, nome))
            sys.exit(3)
    situacoes = []
    for ano, pasta, pasta_fd, nome, fd in achadas:
        copia = copia_do_servidor(bases_fd, bases, pasta, nome)
        s = situacao(fd, copia)
        if s.startswith("original-mais-nova"):
            falha("%s/%s/%s mudou depois da cópia do servidor: execute scripts/servidor de novo para ver o que fazer." % (dados, pasta, nome))
        if copia is not None:
            os.close(copia)
        situacoes.append(s)
    copiadas, aposentar = [], []
    for (ano, pasta, pasta_fd, nome, fd), s in zip(achadas, situacoes):
        aposentar.append((pasta, pasta_fd, nome, fd))
        if s == "copiar":
            destino_fd = abre_pasta(pasta, bases_fd, ausente_ok=True)
            if destino_fd is None:
                os.mkdir(pasta, 0o700, dir_fd=bases_fd)
                destino_fd = abre_pasta(pasta, bases_fd)
                os.fchown(destino_fd, dono, grupo)
                os.fchmod(destino_fd, 0o770)
            temporario = nome + ".parcial"
            alvo = novo_arquivo(destino_fd, temporario)
            grava(fd, alvo)
            os.fchown(alvo, dono, grupo)
            os.fchmod(alvo, 0o660)
            os.close(alvo)
            os.rename(temporario, nome, src_dir_fd=destino_fd, dst_dir_fd=destino_fd)
            os.fsync(destino_fd)
            copiadas.append((destino_fd, nome, "%s/%s/%s" % (bases, pasta, nome), "%s/%s/%s" % (dados, pasta, nome)))
    interrompe("copia")

    aposentadas = []

    def desfaz(texto):
        # Each original retired goes back under its name and mode before any copy goes: a stop
        # here leaves the programs on the originals, never on no database at all.
        for pasta_fd, nome, novo, fd, modo in aposentadas:
            os.rename(novo, nome, src_dir_fd=pasta_fd, dst_dir_fd=pasta_fd)
            os.fchmod(fd, modo)
            os.fsync(pasta_fd)
        for destino_fd, nome, _, _ in copiadas:
            os.unlink(nome, dir_fd=destino_fd)
        falha(texto)

    for _, _, caminho, _ in copiadas:
        ok, saida = abre_pelo_servidor(caminho)
        if not ok:
            desfaz("a cópia %s não abriu pelo servidor (%s): ela foi apagada, e os programas continuam na original." % (caminho, saida))
    interrompe("verifica")
    for _, _, caminho, original in copiadas:
        print("copiada %s %s" % (original, caminho))
    # The originals are retired before Kelvro.ini is switched: stopped in between, the programs
    # find no database to write (and a re-run finishes the switch), never an original that goes
    # on living beside the server's copy.
    for pasta, pasta_fd, nome, fd in aposentar:
        mostra = "%s/%s/%s" % (dados, pasta, nome)
        st, agora = os.fstat(fd), os.stat(nome, dir_fd=pasta_fd, follow_symlinks=False)
        if (st.st_dev, st.st_ino) != (agora.st_dev, agora.st_ino):
            desfaz("%s foi trocada durante a preparação: confira a pasta %s/%s." % (mostra, dados, pasta))
        novo = nome + APOSENTADA
        try:
            os.stat(novo, dir_fd=pasta_fd, follow_symlinks=False)
            novo += time.strftime("-%Y%m%d-%H%M%S")
        except FileNotFoundError:
            pass
        os.rename(nome, novo, src_dir_fd=pasta_fd, dst_dir_fd=pasta_fd)
        aposentadas.append((pasta_fd, nome, novo, fd, stat.S_IMODE(st.st_mode)))
        # Read-only: even renamed back, no program of the suite writes it again by mistake.
        os.fchmod(fd, stat.S_IMODE(st.st_mode) & 0o444)
        # On disk before Kelvro.ini is switched: after a power cut the folder never shows the
        # original under its old name beside a Kelvro.ini that points at the server.
        os.fsync(fd)
        os.fsync(pasta_fd)
        print("aposentada %s %s/%s/%s" % (mostra, dados, pasta, novo))
    interrompe("aposenta")
    if ini_novo != "-":
        try:
            # The new content on disk before it takes the name, and the name on disk before the
            # run says it is done: a power cut leaves the old Kelvro.ini or the whole new one.
            novo_fd = os.open(ini_novo, os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC)
            try:
                os.fsync(novo_fd)
            finally:
                os.close(novo_fd)
            os.rename(ini_novo, ini)
        except OSError as e:
            desfaz("%s não foi gravado (%s): as cópias foram apagadas, e os programas continuam nas originais." % (ini, e.strerror))
        pasta_ini_fd = abre_pasta(os.path.dirname(ini))
        os.fsync(pasta_ini_fd)
        os.close(pasta_ini_fd)
        print("ini")
    interrompe("troca")


def main():
    acao = sys.argv[1]
    if acao == "estado":
        estado(sys.argv[2], sys.argv[3])
    elif acao == "ajusta":
        ajusta(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif acao == "arquivos":
        arquivos(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    elif acao == "final":
        final(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6], os.environ.get("PRALM_DADOS", ""))
    else:
        falha("ação desconhecida: " + acao)


if __name__ == "__main__":
    main()
