/*
 * Parses a textual row filter into a tree of Node objects and evaluates it against rows using
 * three-valued logic, where nulls give Unknown. Parser keeps one token of lookahead and builds the
 * tree by recursive descent, with OR binding loosest, then AND, NOT, single comparisons and
 * operands. While parsing, a literal compared with a field is converted once to the field's type,
 * and a LIKE pattern given as a literal is compiled once. parse then gives every node a pointer to
 * the field definitions, so those definitions must outlive the expression; matches accepts a row
 * only when the root tests True.
 */
#include "DataSetFilter.h"

#include "DataSetValue.h"

#include <QRegularExpression>

namespace {

// SQL-style truth value: Unknown arises whenever a null takes part in a comparison or LIKE.
enum class Tri { False, True, Unknown };

Tri triNot(Tri v)
{
    // Negating Unknown stays Unknown, so NOT over a comparison with a null still rejects the row.
    return v == Tri::Unknown ? v : (v == Tri::True ? Tri::False : Tri::True);
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// A value met while evaluating: its stored form and the type that rules its comparisons.
struct Typed {
    QVariant value;
    DataSetFieldType type = DataSetFieldType::String;
};

// Strips only trailing space characters, not tabs or leading blanks: "ab  " becomes "ab", while "
// ab" is unchanged.
QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

}  // namespace

// One node type serves every kind; which members matter depends on kind. Field uses field and
// defs, Literal uses literal, Func uses func and left, and Compare uses op, partial,
// caseInsensitive, left and right.
struct DataSetFilterExpr::Node {
    enum Kind { Field, Literal, Func, Compare, IsNull, Like, And, Or, Not } kind;
    // Column index into the row and into defs; stays -1 for nodes that are not Field.
    int field = -1;
    Typed literal;
    QString func;  // UPPER, LOWER, TRIM
    Op op = Op::Eq;
    bool negate = false;
    bool partial = false;  // literal ending in '*': a prefix match
    bool caseInsensitive = false;
    QRegularExpression like;  // compiled when the pattern is a literal
    std::unique_ptr<Node> left, right;
    const DataSetFieldDefs *defs = nullptr;

    explicit Node(Kind k) : kind(k) {}

    // Field reads the row cell at its index, typed by the field definition. Func works on the text
    // form of its argument. Any boolean kind yields its test result as a Boolean value.
    Typed value(const DataSetRow &row) const
    {
        switch (kind) {
        case Field: return {row.at(size_t(field)), (*defs)[field].type};
        case Literal: return literal;
        case Func: {
            Typed v = left->value(row);
            // A null passes through unchanged, so UPPER(NULL) stays null and a comparison over it
            // becomes Unknown.
            if (dataset::isNull(v.value))
                return v;
            QString s = dataset::toText(v.value, v.type);
            // The parser sets func only to UPPER, LOWER or TRIM, already uppercased, so every
            // other value here is TRIM.
            if (func == u"UPPER")
                s = s.toUpper();
            else if (func == u"LOWER")
                s = s.toLower();
            else
                s = s.trimmed();
            return {s, DataSetFieldType::String};
        }
        // Unknown collapses to false here, so a condition used as an operand loses its Unknown
        // state.
        default: return {test(row) == Tri::True, DataSetFieldType::Boolean};
        }
    }

    // Returns -1, 0 or 1. If either side is text, or the types differ, the values compare as Float
    // when both types count as numeric, and otherwise as text. Two equal non-text types go to
    // dataset::compare with that type.
    static int compareTyped(const Typed &a, const Typed &b, bool ci)
    {
        if (dataset::isStringType(a.type) || dataset::isStringType(b.type) || a.type != b.type) {
            const bool bothNumeric = dataset::isNumericType(a.type) && dataset::isNumericType(b.type);
            if (bothNumeric)
                return dataset::compare(a.value, b.value, DataSetFieldType::Float, false);
            // Texts compare as the database compares them: trailing blanks do not count.
            QString sa = rightTrimmed(dataset::toText(a.value, a.type));
            QString sb = rightTrimmed(dataset::toText(b.value, b.type));
            int c = sa.compare(sb, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            // QString::compare may return any magnitude, so it is folded to -1, 0 or 1 for the
            // operator switch.
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        return dataset::compare(a.value, b.value, a.type, ci);
    }

    Tri test(const DataSetRow &row) const
    {
        switch (kind) {
        case And: {
            Tri a = left->test(row);
            // False decides AND on its own, so the right side is not evaluated.
            if (a == Tri::False)
                return a;
            Tri b = right->test(row);
            if (b == Tri::False)
                return b;
            // For example, True AND Unknown gives Unknown.
            return (a == Tri::True && b == Tri::True) ? Tri::True : Tri::Unknown;
        }
        case Or: {
            Tri a = left->test(row);
            if (a == Tri::True)
                return a;
            Tri b = right->test(row);
            if (b == Tri::True)
                return b;
            // For example, False OR Unknown gives Unknown, while True on either side has already
            // returned True.
            return (a == Tri::False && b == Tri::False) ? Tri::False : Tri::Unknown;
        }
        case Not: return triNot(left->test(row));
        case IsNull: {
            bool n = dataset::isNull(left->value(row).value);
            // IS NULL never yields Unknown; negate turns it into IS NOT NULL.
            return (n != negate) ? Tri::True : Tri::False;
        }
        case Like: {
            Typed v = left->value(row);
            Typed p = right->value(row);
            if (dataset::isNull(v.value) || dataset::isNull(p.value))
                return Tri::Unknown;
            // Uses the pattern compiled by the parser when there is one. A default-constructed
            // expression has an empty pattern, and a compiled one never does because of its
            // anchors. Otherwise the pattern is rebuilt from the right side's value on every row.
            QRegularExpression re = like.isValid() && !like.pattern().isEmpty()
                                        ? like
                                        : likePattern(dataset::toText(p.value, p.type), caseInsensitive);
            bool m = re.match(dataset::toText(v.value, v.type)).hasMatch();
            return (m != negate) ? Tri::True : Tri::False;
        }
        case Compare: {
            Typed a = left->value(row);
            Typed b = right->value(row);
            if (dataset::isNull(a.value) || dataset::isNull(b.value))
                return Tri::Unknown;
            // Prefix match set up by prepareComparison for a literal such as 'Jo*'; the '*' has
            // already been removed from the literal.
            if (partial) {
                QString s = dataset::toText(a.value, a.type);
                QString prefix = b.value.toString();
                bool m = s.startsWith(prefix, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
                // With Name = 'Jo*' and a row value "John", the prefix matches: = gives True and
                // <> gives False.
                return (m == (op == Op::Eq)) ? Tri::True : Tri::False;
            }
            int c = compareTyped(a, b, caseInsensitive);
            bool r = false;
            switch (op) {
            case Op::Eq: r = c == 0; break;
            case Op::Ne: r = c != 0; break;
            case Op::Lt: r = c < 0; break;
            case Op::Gt: r = c > 0; break;
            case Op::Le: r = c <= 0; break;
            case Op::Ge: r = c >= 0; break;
            }
            return r ? Tri::True : Tri::False;
        }
        // Field, Literal and Func used as a whole condition: only a non-null Boolean gives True or
        // False, so a bare text field makes every row Unknown.
        default: {
            Typed v = value(row);
            if (dataset::isNull(v.value))
                return Tri::Unknown;
            if (v.type == DataSetFieldType::Boolean)
                return v.value.toBool() ? Tri::True : Tri::False;
            return Tri::Unknown;
        }
        }
    }

    // Translates a LIKE pattern into an anchored regular expression: % becomes .*, _ becomes .,
    // and every other character is escaped. For example, 'a_c%' becomes \Aa\.c... with 'a', '.',
    // 'c', '.*' between \A and \z. There is no way to match a literal % or _. DotMatchesEverything
    // lets both wildcards match newlines.
    static QRegularExpression likePattern(const QString &pattern, bool ci)
    {
        QString rx;
        rx.reserve(pattern.size() * 2 + 4);
        rx += QLatin1String("\\A");
        for (QChar c : pattern) {
            if (c == QLatin1Char('%'))
                rx += QLatin1String(".*");
            else if (c == QLatin1Char('_'))
                rx += QLatin1Char('.');
            else
                rx += QRegularExpression::escape(QString(c));
        }
        rx += QLatin1String("\\z");
        QRegularExpression::PatternOptions opts = QRegularExpression::DotMatchesEverythingOption;
        if (ci)
            opts |= QRegularExpression::CaseInsensitiveOption;
        return QRegularExpression(rx, opts);
    }
};

namespace {

using Node = DataSetFilterExpr::Node;

// For a String token, text holds the contents with the quotes removed and doubled quotes
// collapsed; pos is the offset after skipped whitespace.
struct Token {
    enum Kind { End, Ident, String, Number, Symbol } kind = End;
    QString text;
    int pos = 0;
};

// tok_ always holds the next unconsumed token, and advance reads the following one. Any error
// throws DataSetError through fail, and the unique_ptr members free any partly built tree.
class Parser {
public:
    Parser(const QString &text, const DataSetFieldDefs &defs, int options)
        : text_(text), defs_(defs), ci_(options & FilterCaseInsensitive),
          partialAllowed_(!(options & FilterNoPartialCompare))
    {
        // Primes the lookahead so that parseAll sees the first token.
        advance();
    }

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        // Leftover input such as "a = 1 b" is rejected instead of ignored.
        if (tok_.kind != Token::End)
            fail(QStringLiteral("texto inesperado '%1'").arg(tok_.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw DataSetError(QStringLiteral("Expressão de filtro inválida: %1 (%2)").arg(why, text_));
    }

    // Keywords match case-insensitively. Bracketed or double-quoted names are Ident tokens too, so
    // they can match here. Only parseOperand's quoted_ check keeps [NULL] or [UPPER] as field
    // names.
    bool isKeyword(const char *kw) const
    {
        return tok_.kind == Token::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *s) const { return tok_.kind == Token::Symbol && tok_.text == QLatin1String(s); }

    void advance()
    {
        while (i_ < text_.size() && text_.at(i_).isSpace())
            ++i_;
        tok_ = Token();
        tok_.pos = int(i_);
        if (i_ >= text_.size())
            return;
        QChar c = text_.at(i_);
        // Single-quoted text, where two quotes stand for one: 'it''s' yields it's. Input that ends
        // before the closing quote fails.
        if (c == QLatin1Char('\'')) {
            QString s;
            ++i_;
            for (;;) {
                if (i_ >= text_.size())
                    fail(QStringLiteral("texto sem apóstrofo final"));
                QChar d = text_.at(i_++);
                if (d == QLatin1Char('\'')) {
                    if (i_ < text_.size() && text_.at(i_) == QLatin1Char('\'')) {
                        s += d;
                        ++i_;
                        continue;
                    }
                    break;
                }
                s += d;
            }
            tok_.kind = Token::String;
            tok_.text = s;
            return;
        }
        // [name] or "name" is taken verbatim up to the first closing character, with no escaping,
        // so names may contain spaces.
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            qsizetype end = text_.indexOf(close, i_ + 1);
            if (end < 0)
                fail(QStringLiteral("nome de campo sem fechamento"));
            tok_.kind = Token::Ident;
            tok_.text = text_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            // quoted_ is read only while tok_ is an Ident, so string and end tokens need not reset
            // it.
            quoted_ = true;
            return;
        }
        quoted_ = false;
        // Digits and dots are taken greedily, so "1.2.3" becomes one token that later fails to
        // convert. ".5" is accepted, and a sign is lexed as a separate '-' symbol.
        if (c.isDigit() || (c == QLatin1Char('.') && i_ + 1 < text_.size() && text_.at(i_ + 1).isDigit())) {
            qsizetype start = i_;
            while (i_ < text_.size() && (text_.at(i_).isDigit() || text_.at(i_) == QLatin1Char('.')))
                ++i_;
            tok_.kind = Token::Number;
            tok_.text = text_.mid(start, i_ - start);
            return;
        }
        // Identifiers may also contain digits, '_', '$' and '.', so a dotted name stays a single
        // token.
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype start = i_;
            while (i_ < text_.size()
                   && (text_.at(i_).isLetterOrNumber() || text_.at(i_) == QLatin1Char('_')
                       || text_.at(i_) == QLatin1Char('$') || text_.at(i_) == QLatin1Char('.')))
                ++i_;
            tok_.kind = Token::Ident;
            tok_.text = text_.mid(start, i_ - start);
            return;
        }
        // Two-character operators are tried first so that "<=" is not lexed as "<" followed by
        // "=".
        static const char *const twoChar[] = {"<>", "<=", ">=", "!="};
        for (const char *s : twoChar) {
            if (text_.mid(i_, 2) == QLatin1String(s)) {
                tok_.kind = Token::Symbol;
                tok_.text = QLatin1String(s);
                i_ += 2;
                return;
            }
        }
        if (QStringLiteral("=<>()-,").contains(c)) {
            tok_.kind = Token::Symbol;
            tok_.text = QString(c);
            ++i_;
            return;
        }
        fail(QStringLiteral("caractere inesperado '%1'").arg(c));
    }

    // Left-associative chains of one operator: OR over AND over NOT.
    std::unique_ptr<Node> parseChain(const char *keyword, Node::Kind kind, std::unique_ptr<Node> (Parser::*next)())
    {
        // Builds a left-leaning tree: "a OR b OR c" becomes Or(Or(a, b), c).
        auto left = (this->*next)();
        while (isKeyword(keyword)) {
            advance();
            auto n = std::make_unique<Node>(kind);
            n->left = std::move(left);
            n->right = (this->*next)();
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseOr() { return parseChain("OR", Node::Or, &Parser::parseAnd); }
    std::unique_ptr<Node> parseAnd() { return parseChain("AND", Node::And, &Parser::parseNot); }

    std::unique_ptr<Node> parseNot()
    {
        // Recursion allows NOT NOT x. NOT binds tighter than AND, so "NOT a AND b" means (NOT a)
        // AND b.
        if (isKeyword("NOT")) {
            advance();
            auto n = std::make_unique<Node>(Node::Not);
            n->left = parseNot();
            return n;
        }
        return parseComparison();
    }

    // At most one comparison per level. In "a = 1 = 2" the second '=' is left over and parseAll
    // rejects it.
    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseOperand();
        if (isKeyword("IS")) {
            advance();
            auto n = std::make_unique<Node>(Node::IsNull);
            if (isKeyword("NOT")) {
                n->negate = true;
                advance();
            }
            if (!isKeyword("NULL"))
                fail(QStringLiteral("esperado NULL depois de IS"));
            advance();
            n->left = std::move(left);
            return n;
        }
        bool negate = false;
        // A NOT after an operand is valid only as NOT LIKE.
        if (isKeyword("NOT")) {
            negate = true;
            advance();
            if (!isKeyword("LIKE"))
                fail(QStringLiteral("esperado LIKE depois de NOT"));
        }
        if (isKeyword("LIKE")) {
            advance();
            auto n = std::make_unique<Node>(Node::Like);
            n->negate = negate;
            n->caseInsensitive = ci_;
            n->left = std::move(left);
            n->right = parseOperand();
            // Only a non-null literal pattern is compiled here. A NULL pattern makes test return
            // Unknown before the pattern is used.
            if (n->right->kind == Node::Literal && !dataset::isNull(n->right->literal.value))
                n->like = Node::likePattern(dataset::toText(n->right->literal.value, n->right->literal.type), ci_);
            return n;
        }
        // The lexer already produces whole two-character tokens and isSymbol compares the full
        // text, so table order does not matter.
        static const std::pair<const char *, Op> ops[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne},
                                                         {"<", Op::Lt}, {">", Op::Gt},  {"<=", Op::Le},
                                                         {">=", Op::Ge}};
        for (const auto &[sym, op] : ops) {
            if (isSymbol(sym)) {
                advance();
                auto n = std::make_unique<Node>(Node::Compare);
                n->op = op;
                n->caseInsensitive = ci_;
                n->left = std::move(left);
                n->right = parseOperand();
                prepareComparison(*n);
                return n;
            }
        }
        return left;
    }

    // A field compared with a literal: the literal takes the field's type once, here.
    void prepareComparison(Node &n)
    {
        Node *field = nullptr, *lit = nullptr;
        if (n.left->kind == Node::Field && n.right->kind == Node::Literal) {
            field = n.left.get();
            lit = n.right.get();
        } else if (n.right->kind == Node::Field && n.left->kind == Node::Literal) {
            field = n.right.get();
            lit = n.left.get();
        }
        // Partial matching needs a Field on the left, a text literal on the right, = or <>, and
        // options that do not forbid it. Name = 'Jo*' becomes a prefix test for "Jo"; '*' = Name
        // does not.
        if (lit && lit->literal.type == DataSetFieldType::String && partialAllowed_
            && (n.op == Op::Eq || n.op == Op::Ne) && lit == n.right.get()) {
            QString s = lit->literal.value.toString();
            if (s.endsWith(QLatin1Char('*'))) {
                n.partial = true;
                lit->literal.value = s.left(s.size() - 1);
                return;
            }
        }
        // A null literal is left alone because the comparison yields Unknown at run time anyway.
        if (!field || !lit || dataset::isNull(lit->literal.value))
            return;
        const DataSetFieldDef &def = defs_[field->field];
        // No conversion is needed when the types already match, or when the field is text, since
        // compareTyped then compares as text. Numeric pairs are left for compareTyped to compare
        // as Float.
        if (def.type == lit->literal.type || dataset::isStringType(def.type))
            return;
        if (dataset::isNumericType(def.type) && dataset::isNumericType(lit->literal.type))
            return;
        // For example, a quoted literal compared with a non-text field is converted once here
        // rather than on every row; a failed conversion becomes a parse error.
        try {
            lit->literal.value = dataset::convertForField(lit->literal.value, def);
            lit->literal.type = def.type;
        } catch (const DataSetConvertError &e) {
            fail(e.message());
        }
    }

    std::unique_ptr<Node> parseOperand()
    {
        if (isSymbol("(")) {
            advance();
            // A parenthesised operand is a full expression, so "(a OR b) AND c" groups as written.
            auto n = parseOr();
            if (!isSymbol(")"))
                fail(QStringLiteral("esperado ')'"));
            advance();
            return n;
        }
        if (tok_.kind == Token::String) {
            auto n = std::make_unique<Node>(Node::Literal);
            n->literal = {tok_.text, DataSetFieldType::String};
            advance();
            return n;
        }
        // '-' is accepted only directly before a number literal, so negating a field fails.
        if (tok_.kind == Token::Number || isSymbol("-")) {
            bool minus = isSymbol("-");
            if (minus) {
                advance();
                if (tok_.kind != Token::Number)
                    fail(QStringLiteral("esperado um número depois de '-'"));
            }
            auto n = std::make_unique<Node>(Node::Literal);
            QString t = tok_.text;
            bool ok = false;
            // A dot makes a Float and anything else a LargeInt. An integer too large for qlonglong
            // makes toLongLong fail, which is reported as an invalid number.
            if (t.contains(QLatin1Char('.'))) {
                double d = t.toDouble(&ok);
                n->literal = {minus ? -d : d, DataSetFieldType::Float};
            } else {
                qlonglong v = t.toLongLong(&ok);
                n->literal = {QVariant::fromValue<qlonglong>(minus ? -v : v), DataSetFieldType::LargeInt};
            }
            if (!ok)
                fail(QStringLiteral("número inválido '%1'").arg(t));
            advance();
            return n;
        }
        if (tok_.kind == Token::Ident) {
            // Keywords and function names are recognised only when unquoted.
            if (!quoted_) {
                if (isKeyword("NULL")) {
                    advance();
                    auto n = std::make_unique<Node>(Node::Literal);
                    n->literal = {QVariant(), DataSetFieldType::String};
                    return n;
                }
                if (isKeyword("TRUE") || isKeyword("FALSE")) {
                    auto n = std::make_unique<Node>(Node::Literal);
                    // The token is read before advance, which replaces tok_.
                    n->literal = {isKeyword("TRUE"), DataSetFieldType::Boolean};
                    advance();
                    return n;
                }
                for (const char *fn : {"UPPER", "LOWER", "TRIM"}) {
                    if (isKeyword(fn)) {
                        // Stored uppercase, so Node::value recognises "upper(" written in any
                        // case.
                        QString name = tok_.text.toUpper();
                        advance();
                        if (!isSymbol("("))
                            fail(QStringLiteral("esperado '(' depois de %1").arg(name));
                        advance();
                        auto n = std::make_unique<Node>(Node::Func);
                        n->func = name;
                        // The argument is a single full expression; there are no comma-separated
                        // arguments.
                        n->left = parseOr();
                        if (!isSymbol(")"))
                            fail(QStringLiteral("esperado ')'"));
                        advance();
                        return n;
                    }
                }
            }
            // A name that is not among the field definitions is a parse error.
            int idx = defs_.IndexOf(tok_.text);
            if (idx < 0)
                fail(QStringLiteral("campo '%1' não encontrado").arg(tok_.text));
            auto n = std::make_unique<Node>(Node::Field);
            n->field = idx;
            n->defs = &defs_;
            advance();
            return n;
        }
        if (tok_.kind == Token::End)
            fail(QStringLiteral("expressão incompleta"));
        // fail never returns, so no return statement follows it.
        fail(QStringLiteral("texto inesperado '%1'").arg(tok_.text));
    }

    QString text_;
    const DataSetFieldDefs &defs_;
    bool ci_;
    bool partialAllowed_;
    qsizetype i_ = 0;
    bool quoted_ = false;
    Token tok_;
};

// Gives every node, not only Field nodes, the definitions pointer that Node::value dereferences.
void attachDefs(Node *n, const DataSetFieldDefs *defs)
{
    if (!n)
        return;
    n->defs = defs;
    attachDefs(n->left.get(), defs);
    attachDefs(n->right.get(), defs);
}

}  // namespace

DataSetFilterExpr::DataSetFilterExpr() = default;
DataSetFilterExpr::~DataSetFilterExpr() = default;

// Throws DataSetError when the text does not parse, and never returns a partly built expression.
std::unique_ptr<DataSetFilterExpr> DataSetFilterExpr::parse(const QString &text, const DataSetFieldDefs &defs,
                                                            int filterOptions)
{
    std::unique_ptr<DataSetFilterExpr> e(new DataSetFilterExpr);
    Parser p(text, defs, filterOptions);
    e->root_ = p.parseAll();
    // Nodes keep the address of defs, so defs must stay alive for as long as the returned
    // expression is used.
    attachDefs(e->root_.get(), &defs);
    return e;
}

bool DataSetFilterExpr::matches(const DataSetRow &values) const
{
    // False and Unknown both reject the row, so a comparison with a null never matches.
    return root_->test(values) == Tri::True;
}
