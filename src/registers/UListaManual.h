// Unit UListaManual: the launcher of the pension-fund registers, a tree of the RPP layouts
// ("965 - ..." to "974 - ..."); a double click opens the register of the item.
#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QTreeWidget;

// One item of the tree: its code, its text, and how its register's screen is made (none: the
// item is still being developed).
struct ItemListaManual {
    int codigo;
    QString texto;
    std::function<QDialog *(QWidget *parent)> cria;
};

// The ten items, in the order shown.
const std::vector<ItemListaManual> &ItensListaManual();

class TFrmListaManual : public QWidget {
    Q_OBJECT

public:
    explicit TFrmListaManual(QWidget *parent = nullptr);
    ~TFrmListaManual() override;

    QLabel *LabTopo = nullptr;
    QTreeWidget *ListaManual = nullptr;
    QLabel *LabRodape = nullptr;

    // The tree's double click on its selected item.
    void ListaManualDblClick();
};
