// The filter expressions of the client dataset, parsed once and evaluated per record.
#pragma once

#include "ClientDataSet.h"

#include <memory>
#include <vector>

class DataSetFilterExpr {
public:
    // DataSetError ("Expressão de filtro inválida ...") for text that cannot be parsed, an
    // unknown field or a literal that does not fit the field it is compared with.
    static std::unique_ptr<DataSetFilterExpr> parse(const QString &text, const DataSetFieldDefs &defs,
                                                    int filterOptions);
    ~DataSetFilterExpr();

    bool matches(const DataSetRow &values) const;

    struct Node;

private:
    DataSetFilterExpr();
    std::unique_ptr<Node> root_;
};
