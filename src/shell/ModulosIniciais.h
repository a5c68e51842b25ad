// Unit ModulosIniciais: the register data modules the program creates at start-up, after the
// main window and before the event loop, always in the same order. Each only opens its
// datasets (the first to open one connects to the year's database); no screen uses these
// instances, every screen makes its own. The classes belong to the registers, which build on
// this library, so the program's main says how to make each one.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TModulosIniciais {
public:
    using Fabrica = std::function<std::shared_ptr<void>()>;

    TModulosIniciais() = default;
    ~TModulosIniciais();
    TModulosIniciais(const TModulosIniciais &) = delete;
    TModulosIniciais &operator=(const TModulosIniciais &) = delete;

    // The class names, in the order of creation.
    static const QStringList &Ordem();

    // How to make the module of that class. Throws std::invalid_argument for a class that is
    // not in Ordem().
    void Define(const QString &classe, Fabrica fabrica);
    template <class Modulo>
    void Define(const QString &classe)
    {
        Define(classe, [] { return std::static_pointer_cast<void>(std::make_shared<Modulo>()); });
    }

    // Creates every module in Ordem(). Throws std::logic_error naming the first class without a
    // maker, before any is made. What a module's creation raises (EAbort when the database is
    // missing) passes on at once: the modules after it are not made, those before it stay.
    void Cria();
    // Frees the modules, the last made first (the destructor does the same).
    void Libera();

    int Quantidade() const { return int(modulos_.size()); }

private:
    std::vector<Fabrica> fabricas_ = std::vector<Fabrica>(size_t(Ordem().size()));
    std::vector<std::shared_ptr<void>> modulos_;
};
