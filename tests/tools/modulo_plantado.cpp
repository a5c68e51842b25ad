// A library that another system user puts where a victim's engine might load it (in place of a
// character-set module): once loaded, it writes who loaded it to the file PRALM_TESTE_MARCA names,
// so that a test sees planted code run.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

__attribute__((constructor)) static void carregado()
{
    const char *marca = std::getenv("PRALM_TESTE_MARCA");
    if (!marca)
        return;
    if (FILE *f = std::fopen(marca, "a")) {
        std::fprintf(f, "uid %d\n", int(::geteuid()));
        std::fclose(f);
    }
}
