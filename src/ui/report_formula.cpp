/*
 * Turns report formulas (conditions, values and sort fields) into SQL text with "?" placeholders
 * and a list of bind values in the same order. The Parser lexes the whole formula first and then
 * descends through the precedence levels: Or, And, Not, comparison and In, additive,
 * multiplicative, unary, primary. Field references are checked against a Formula_Scope that maps
 * lower-case table aliases to sets of lower-case column names, and are emitted as quoted
 * lower-case identifiers. Inside the parser every error throws Refused, and run and Formula_Sort
 * turn it into false plus a message. The parser keeps the scope by reference, so the scope must
 * outlive the parse.
 */
#include "ui/report_formula.h"
#include <QRegularExpression>

// Names are stored lower-cased so that fieldSql's lookups ignore case; adding the same alias twice
// merges the column sets.
void Formula_Scope::add(const QString &alias, const QStringList &cols)
{
    // operator[] creates an empty set for a new alias, so an alias given no columns still counts
    // as a known table.
    QSet<QString> &set = columns[alias.toLower()];
    for (const QString &c : cols)
        set.insert(c.toLower());
}

// Accepts only ASCII identifiers: a letter or underscore, then letters, digits or underscores.
// "Cust_1" passes; "1x", "a.b" and "" fail.
bool Is_Sql_Name(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Lower-cases and double-quotes a name, e.g. Customer becomes "customer". In fieldSql only names
// that passed Is_Sql_Name reach it.
QString Sql_Name(const QString &s)
{
    return QLatin1Char('"') + s.toLower() + QLatin1Char('"');
}

namespace {

// End is added once, after the last real token, as a sentinel, so peek always finds a token.
enum class Tok { End, Field, Number, Text, Name, Op, LParen, RParen, LBracket, RBracket, Comma };

struct Token
{
    Tok kind = Tok::End;
    QString text;   // the name, the operator, the text literal's value, the field's inside
    QVariant value; // numbers
    int pos = 0;    // 1-based position in the formula
};

} // namespace
// A token moves as its bytes: a long formula's list of tokens grows without
// copying each one.
Q_DECLARE_TYPEINFO(Token, Q_RELOCATABLE_TYPE);
namespace {

// Carries a refusal message out of any depth of the parse; only run and Formula_Sort catch it.
struct Refused
{
    QString message;
};

// Lexing happens in the constructor, so lexing errors throw while the caller's try block is
// already active.
class Parser
{
public:
    Parser(const QString &src, const Formula_Scope &scope) : src_(src), scope_(scope) { lex(); }

    // Parses the whole formula as a boolean and refuses any leftover token, e.g. "{t.a} = 1 2" is
    // refused at the "2".
    Sql_Piece condition()
    {
        Sql_Piece p = orExpr();
        expectEnd();
        return p;
    }
    // Starts at the additive level, so a bare "{t.a} = 1" leaves "=" unread and expectEnd refuses
    // it; in brackets it is allowed through primary.
    Sql_Piece value()
    {
        Sql_Piece p = additive();
        expectEnd();
        return p;
    }
    // Checks a single reference without any parsing; Formula_Sort uses it with an empty source.
    QString field(const QString &inside, int pos) { return fieldSql(inside, pos); }

private:
    // Throwing means a caller never receives a half-built piece; pos is 1-based.
    [[noreturn]] void refuse(const QString &what, int pos)
    {
        throw Refused{what + QStringLiteral(" (position %1)").arg(pos)};
    }

    // Single left-to-right scan in which each branch moves i past its own token.
    void lex()
    {
        const int n = src_.size();
        int i = 0;
        while (i < n) {
            const QChar c = src_.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i + 1;
            if (c == QLatin1Char('{')) {
                // The reference ends at the first closing brace, so braces cannot nest.
                const int close = src_.indexOf(QLatin1Char('}'), i + 1);
                if (close < 0)
                    refuse(QStringLiteral("a field reference is not closed with \"}\""), i + 1);
                t.kind = Tok::Field;
                t.text = src_.mid(i + 1, close - i - 1).trimmed();
                i = close + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && src_.at(i + 1).isDigit())) {
                int j = i;
                while (j < n && src_.at(j).isDigit())
                    ++j;
                bool isInt = true;
                if (j < n && src_.at(j) == QLatin1Char('.')) {
                    isInt = false;
                    ++j;
                    while (j < n && src_.at(j).isDigit())
                        ++j;
                }
                // "12abc" is refused instead of being split into a number and a name.
                if (j < n && (src_.at(j).isLetter() || src_.at(j) == QLatin1Char('_')))
                    refuse(QStringLiteral("a number runs into a name"), j + 1);
                const QString num = src_.mid(i, j - i);
                t.kind = Tok::Number;
                bool ok = false;
                if (isInt) {
                    // Integers that do not fit a qlonglong fail toLongLong and become doubles,
                    // e.g. twenty nines give about 1e20.
                    const qlonglong v = num.toLongLong(&ok);
                    t.value = ok ? QVariant(v) : QVariant(num.toDouble());
                } else {
                    t.value = num.toDouble(&ok);
                }
                i = j;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString s;
                int j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (src_.at(j) == c) {
                        if (j + 1 < n && src_.at(j + 1) == c) { // doubled quote
                            s += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    s += src_.at(j++);
                }
                // An unclosed text is reported at its opening quote.
                if (!closed)
                    refuse(QStringLiteral("a text is not closed with its quote"), i + 1);
                t.kind = Tok::Text;
                t.text = s;
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                while (j < n && (src_.at(j).isLetterOrNumber() || src_.at(j) == QLatin1Char('_')))
                    ++j;
                t.kind = Tok::Name;
                t.text = src_.mid(i, j - i);
                i = j;
            } else {
                // Two-character operators are tested first, so "<=" is not read as "<" followed by
                // "=".
                const QString two = src_.mid(i, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                    t.kind = Tok::Op;
                    t.text = two;
                    i += 2;
                } else if (QStringLiteral("=<>+-*/&").contains(c)) {
                    t.kind = Tok::Op;
                    t.text = c;
                    ++i;
                } else if (c == QLatin1Char('(')) {
                    t.kind = Tok::LParen, ++i;
                } else if (c == QLatin1Char(')')) {
                    t.kind = Tok::RParen, ++i;
                } else if (c == QLatin1Char('[')) {
                    t.kind = Tok::LBracket, ++i;
                } else if (c == QLatin1Char(']')) {
                    t.kind = Tok::RBracket, ++i;
                } else if (c == QLatin1Char(',')) {
                    t.kind = Tok::Comma, ++i;
                } else {
                    refuse(QStringLiteral("the character \"%1\" is not part of the report formula language").arg(c), i + 1);
                }
            }
            toks_.push_back(t);
        }
        // The sentinel's position is one past the last character, so "ends where a value is
        // expected" points just after the formula.
        Token end;
        end.pos = n + 1;
        toks_.push_back(end);
    }

    // Only primary ever consumes End, and it refuses at once, so reads never go past the list.
    const Token &peek() const { return toks_[pos_]; }
    Token next() { return toks_[pos_++]; }
    // Keywords match in any case: "or", "OR" and "Or" are the same word.
    bool isWord(const Token &t, const char *w) const
    {
        return t.kind == Tok::Name && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const Token &t, const char *op) const { return t.kind == Tok::Op && t.text == QLatin1String(op); }
    bool acceptWord(const char *w)
    {
        if (isWord(peek(), w)) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Consumes the token only when it matches; otherwise it refuses at that token.
    void expect(Tok kind, const char *what)
    {
        if (peek().kind != kind)
            refuse(QStringLiteral("%1 expected").arg(QLatin1String(what)), peek().pos);
        ++pos_;
    }
    void expectEnd()
    {
        if (peek().kind != Tok::End)
            refuse(QStringLiteral("unexpected \"%1\"").arg(describe(peek())), peek().pos);
    }
    // Turns a token back into text for error messages; names and operators fall to the default
    // branch.
    QString describe(const Token &t) const
    {
        switch (t.kind) {
        case Tok::Field: return QLatin1Char('{') + t.text + QLatin1Char('}');
        case Tok::Number: return t.value.toString();
        case Tok::Text: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        case Tok::LParen: return QStringLiteral("(");
        case Tok::RParen: return QStringLiteral(")");
        case Tok::LBracket: return QStringLiteral("[");
        case Tok::RBracket: return QStringLiteral("]");
        case Tok::Comma: return QStringLiteral(",");
        default: return t.text;
        }
    }

    // Pieces grow by appending to the one on the left, which is moved, not
    // copied: a formula of many terms costs its length, not its length squared.
    static Sql_Piece join(Sql_Piece a, QLatin1String op, Sql_Piece &&b)
    {
        // a's binds come before b's, matching the order in which their placeholders appear in the
        // text.
        a.sql += op;
        a.sql += b.sql;
        a.binds.append(std::move(b.binds));
        return a;
    }
    // Adds text only; the binds stay as they are, since the wrapping text has no placeholders.
    static Sql_Piece wrap(QLatin1String before, Sql_Piece p, QLatin1String after)
    {
        p.sql.prepend(before);
        p.sql += after;
        return p;
    }

    // A run of one left-associative level, each step wrapping all before it:
    // "((a OR b) OR c)". The steps are appended and their openings, outermost
    // first, put in front once at the end.
    class Chain
    {
    public:
        explicit Chain(Sql_Piece first) : body_(std::move(first)) {}
        // For "a - b - c": after two steps the body is "a - b) - c)" and the openings are "(",
        // "(", so take gives "((a - b) - c)".
        void add(QLatin1String open, QLatin1String between, Sql_Piece &&next, QLatin1String close)
        {
            opens_.append(open);
            body_ = join(std::move(body_), between, std::move(next));
            body_.sql += close;
        }
        Sql_Piece take()
        {
            if (opens_.isEmpty())
                return std::move(body_);
            QString sql;
            // Openings go in reverse because the last step is the outermost. After "a & b + c" the
            // result is "((CAST(a AS text) || CAST(b AS text)) + c)".
            for (auto it = opens_.crbegin(); it != opens_.crend(); ++it)
                sql += *it;
            sql += body_.sql;
            body_.sql = std::move(sql);
            return std::move(body_);
        }

    private:
        Sql_Piece body_;
        QList<QLatin1String> opens_;
    };

    // Or binds loosest, and each step is bracketed by Chain.
    Sql_Piece orExpr()
    {
        Chain chain(andExpr());
        while (acceptWord("Or"))
            chain.add(QLatin1String("("), QLatin1String(" OR "), andExpr(), QLatin1String(")"));
        return chain.take();
    }
    // And steps are joined flat, "a AND b AND c", with no extra brackets.
    Sql_Piece andExpr()
    {
        Sql_Piece left = notExpr();
        while (acceptWord("And"))
            left = join(std::move(left), QLatin1String(" AND "), notExpr());
        return left;
    }
    // Every nesting (brackets, Not, signs, function arguments) passes
    // through notExpr or unary; deeper than this a formula is refused rather
    // than let it run the stack out.
    static constexpr int Max_Depth = 200;
    // Scope guard for depth_: it counts on entry and uncounts on exit, even when a refusal
    // unwinds. Each bracket level passes notExpr and unary once each, so the limit of 200 allows
    // 100 brackets, as the message says.
    struct Nesting
    {
        Parser &p;
        Nesting(Parser &parser) : p(parser)
        {
            if (++p.depth_ > Max_Depth)
                p.refuse(QStringLiteral("the formula is nested too deeply (at most %1 levels of brackets)").arg(Max_Depth / 2),
                         p.peek().pos);
        }
        ~Nesting() { --p.depth_; }
    };

    // "Not Not x" becomes "NOT (NOT (x))".
    Sql_Piece notExpr()
    {
        const Nesting nest(*this);
        if (acceptWord("Not"))
            return wrap(QLatin1String("NOT ("), notExpr(), QLatin1String(")"));
        return comparison();
    }
    // At most one comparison per level: in "a = b = c" the second "=" is left unread and refused
    // further up.
    Sql_Piece comparison()
    {
        Sql_Piece left = additive();
        const Token &t = peek();
        if (t.kind == Tok::Op && QStringList{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                             QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")}
                                     .contains(t.text)) {
            const QString op = QLatin1Char(' ') + next().text + QLatin1Char(' ');
            // Checked here so that "{t.a} =" gets a clearer message than the one primary would
            // give.
            if (peek().kind == Tok::End)
                refuse(QStringLiteral("a value is missing after \"%1\"").arg(op.trimmed()), peek().pos);
            Sql_Piece r = wrap(QLatin1String("("), std::move(left), QLatin1String());
            r.sql += op;
            r = join(std::move(r), QLatin1String(), additive());
            r.sql += QLatin1Char(')');
            return r;
        }
        // Either a list "In [x, y]" or a range "In low To high".
        if (acceptWord("In")) {
            if (peek().kind == Tok::LBracket) {
                next();
                QList<Sql_Piece> items = listUntil(Tok::RBracket, "\"]\"", [this] { return additive(); });
                if (items.isEmpty())
                    return Sql_Piece{QStringLiteral("FALSE"), {}}; // an empty list matches nothing
                Sql_Piece r = wrap(QLatin1String("("), std::move(left), QLatin1String(" IN ("));
                for (qsizetype i = 0; i < items.size(); ++i)
                    r = join(std::move(r), i ? QLatin1String(", ") : QLatin1String(), std::move(items[i]));
                r.sql += QLatin1String("))");
                return r;
            }
            // Becomes an inclusive BETWEEN: "{t.n} In 1 To 5" gives ("t"."n" BETWEEN ? AND ?) with
            // binds 1 and 5.
            Sql_Piece low = additive();
            if (!acceptWord("To"))
                refuse(QStringLiteral("\"To\" expected after \"In\" and its first value"), peek().pos);
            Sql_Piece high = additive();
            return wrap(QLatin1String("("),
                        join(join(std::move(left), QLatin1String(" BETWEEN "), std::move(low)), QLatin1String(" AND "),
                             std::move(high)),
                        QLatin1String(")"));
        }
        return left;
    }
    // "+", "-" and "&" share one level and are read left to right; "&" casts both sides to text
    // and joins them with ||.
    Sql_Piece additive()
    {
        Chain chain(multiplicative());
        while (isOp(peek(), "+") || isOp(peek(), "-") || isOp(peek(), "&")) {
            const QString op = next().text;
            if (op == QLatin1String("&"))
                chain.add(QLatin1String("(CAST("), QLatin1String(" AS text) || CAST("), multiplicative(),
                          QLatin1String(" AS text))"));
            else
                chain.add(QLatin1String("("), op == QLatin1String("+") ? QLatin1String(" + ") : QLatin1String(" - "),
                          multiplicative(), QLatin1String(")"));
        }
        return chain.take();
    }
    Sql_Piece multiplicative()
    {
        Chain chain(unary());
        while (isOp(peek(), "*") || isOp(peek(), "/")) {
            const QString op = next().text;
            chain.add(QLatin1String("("), op == QLatin1String("*") ? QLatin1String(" * ") : QLatin1String(" / "), unary(),
                      QLatin1String(")"));
        }
        return chain.take();
    }
    // "-5" becomes "?" with the bind -5 rather than "(-?)". A double stays a double and anything
    // else is negated as a qlonglong; "-(5)" does not match and becomes "(-(?))".
    Sql_Piece unary()
    {
        const Nesting nest(*this);
        if (isOp(peek(), "-")) {
            next();
            Sql_Piece p = unary();
            // a negative number is one value: "- ?" alone has no type to go by
            if (p.sql == QLatin1String("?") && p.binds.size() == 1) {
                const QVariant v = p.binds.first();
                p.binds.first() = v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
                return p;
            }
            return wrap(QLatin1String("(-"), std::move(p), QLatin1String(")"));
        }
        // A leading plus is dropped: "+x" is read as x.
        if (isOp(peek(), "+")) {
            next();
            return unary();
        }
        return primary();
    }

    // Comma-separated items up to the closing token, which is consumed.
    template <class F> QList<Sql_Piece> listUntil(Tok close, const char *closeText, F item)
    {
        QList<Sql_Piece> items;
        if (peek().kind != close) {
            items << item();
            while (peek().kind == Tok::Comma) {
                next();
                items << item();
            }
        }
        expect(close, closeText);
        return items;
    }

    // The functions the report callers use, each with its SQL form.
    Sql_Piece function(const Token &name)
    {
        const QString f = name.text.toLower();
        expect(Tok::LParen, "\"(\"");
        QList<Sql_Piece> args = listUntil(Tok::RParen, "\")\"", [this] { return orExpr(); });
        struct Fn { const char *name; int argc; const char *before; const char *between; const char *after; };
        static const Fn fns[] = {
            {"hour", 1, "CAST(EXTRACT(HOUR FROM ", "", ") AS integer)"},
            {"minute", 1, "CAST(EXTRACT(MINUTE FROM ", "", ") AS integer)"},
            {"year", 1, "CAST(EXTRACT(YEAR FROM ", "", ") AS integer)"},
            {"month", 1, "CAST(EXTRACT(MONTH FROM ", "", ") AS integer)"},
            {"day", 1, "CAST(EXTRACT(DAY FROM ", "", ") AS integer)"},
            {"isnull", 1, "(", "", " IS NULL)"},
            {"trim", 1, "btrim(CAST(", "", " AS text))"},
            {"length", 1, "length(CAST(", "", " AS text))"},
            {"uppercase", 1, "upper(CAST(", "", " AS text))"},
            {"lowercase", 1, "lower(CAST(", "", " AS text))"},
            {"totext", 1, "CAST(", "", " AS text)"},
            // The value of the leading digits of a text (blanks skipped), 0 without any.
            {"val", 1, "COALESCE(CAST(substring(CAST(", "", " AS text) from '^[[:blank:]]*([0-9]{1,18})') AS numeric), 0)"},
            {"left", 2, "left(CAST(", " AS text), CAST(", " AS integer))"},
            {"right", 2, "right(CAST(", " AS text), CAST(", " AS integer))"},
            // The printable address from its region, street, rest and plate,
            // composed by the database as the lists compose it.
            {"address", 4, "Add_Text(CAST(", " AS varchar), CAST(", " AS varchar))"},
        };
        // The argument count is checked before any text is built. Each "between" goes between two
        // arguments, so "address" with four gives Add_Text(CAST(a AS varchar), CAST(b AS varchar),
        // CAST(c AS varchar), CAST(d AS varchar)).
        for (const Fn &fn : fns) {
            if (f != QLatin1String(fn.name))
                continue;
            if (args.size() != fn.argc)
                refuse(QStringLiteral("%1 takes %2 value(s)").arg(name.text).arg(fn.argc), name.pos);
            // args[0] exists, since every entry takes at least one argument and the count has just
            // matched.
            Sql_Piece r = wrap(QLatin1String(fn.before), std::move(args[0]), QLatin1String());
            for (int i = 1; i < fn.argc; ++i)
                r = join(std::move(r), QLatin1String(fn.between), std::move(args[i]));
            r.sql += QLatin1String(fn.after);
            return r;
        }
        refuse(QStringLiteral("the function \"%1\" is not supported in report formulas").arg(name.text), name.pos);
    }

    // Number and text literals are always bound, never put into the SQL text; texts are cast so
    // the database has a type for the parameter.
    Sql_Piece primary()
    {
        const Token t = next();
        switch (t.kind) {
        case Tok::Field:
            return Sql_Piece{fieldSql(t.text, t.pos), {}};
        case Tok::Number:
            return Sql_Piece{QStringLiteral("?"), {t.value}};
        case Tok::Text:
            return Sql_Piece{QStringLiteral("CAST(? AS text)"), {t.text}};
        case Tok::LParen: {
            Sql_Piece p = orExpr();
            expect(Tok::RParen, "\")\"");
            return wrap(QLatin1String("("), std::move(p), QLatin1String(")"));
        }
        case Tok::Name:
            // If/Then/Else becomes CASE. The branches are additive, so a comparison used as a
            // branch needs brackets.
            if (isWord(t, "If")) {
                Sql_Piece cond = orExpr();
                if (!acceptWord("Then"))
                    refuse(QStringLiteral("\"Then\" expected"), peek().pos);
                Sql_Piece a = additive();
                if (!acceptWord("Else"))
                    refuse(QStringLiteral("\"Else\" expected"), peek().pos);
                Sql_Piece b = additive();
                return wrap(QLatin1String("(CASE WHEN "),
                            join(join(std::move(cond), QLatin1String(" THEN "), std::move(a)), QLatin1String(" ELSE "),
                                 std::move(b)),
                            QLatin1String(" END)"));
            }
            if (isWord(t, "True"))
                return Sql_Piece{QStringLiteral("TRUE"), {}};
            if (isWord(t, "False"))
                return Sql_Piece{QStringLiteral("FALSE"), {}};
            // A name followed by "(" is a function call; any other unknown word is refused.
            if (peek().kind == Tok::LParen)
                return function(t);
            refuse(QStringLiteral("the word \"%1\" is not part of the report formula language").arg(t.text), t.pos);
        case Tok::End:
            refuse(QStringLiteral("the formula ends where a value is expected"), t.pos);
        default:
            refuse(QStringLiteral("unexpected \"%1\"").arg(describe(t)), t.pos);
        }
    }

    // Splits at the first dot: "Cust.Name" becomes "cust"."name" if the scope has alias cust with
    // column name. "a.b.c" fails, because "b.c" is not a name, and text without a dot is caught by
    // dot < 0.
    QString fieldSql(const QString &inside, int pos)
    {
        const int dot = inside.indexOf(QLatin1Char('.'));
        const QString table = inside.left(dot).trimmed(), column = inside.mid(dot + 1).trimmed();
        if (dot < 0 || !Is_Sql_Name(table) || !Is_Sql_Name(column))
            refuse(QStringLiteral("\"{%1}\" is not a field reference of the form {Table.Field}").arg(inside), pos);
        // Looked up lower-cased, as Formula_Scope::add stored it.
        const auto it = scope_.columns.constFind(table.toLower());
        if (it == scope_.columns.constEnd())
            refuse(QStringLiteral("the table \"%1\" is not a source of this report").arg(table), pos);
        if (!it->contains(column.toLower()))
            refuse(QStringLiteral("the field \"%1\" is unknown in \"%2\"").arg(column, table), pos);
        return Sql_Name(table) + QLatin1Char('.') + Sql_Name(column);
    }

    QString src_;
    const Formula_Scope &scope_;
    QList<Token> toks_;
    // Index of the next unread token in toks_.
    int pos_ = 0;
    // Current number of active Nesting guards.
    int depth_ = 0;
};

// A blank formula succeeds with an empty piece, so callers can tell "no formula" by its empty sql.
bool run(const QString &formula, const Formula_Scope &scope, Sql_Piece &out, QString *error, bool condition)
{
    // Cleared first so that out never keeps an earlier result.
    out = Sql_Piece();
    if (formula.trimmed().isEmpty())
        return true;
    try {
        Parser p(formula, scope);
        out = condition ? p.condition() : p.value();
        return true;
    } catch (const Refused &r) {
        if (error) {
            // A long formula is quoted by its beginning only.
            const QString quoted = formula.trimmed();
            *error = QStringLiteral("%1: %2").arg(quoted.size() > 200 ? quoted.left(200) + QStringLiteral("...") : quoted,
                                                  r.message);
        }
        // Cleared again on failure so that a partly built piece is never handed back.
        out = Sql_Piece();
        return false;
    }
}

} // namespace

// Parses the formula as a boolean condition.
bool Formula_Condition(const QString &formula, const Formula_Scope &scope, Sql_Piece &out, QString *error)
{
    return run(formula, scope, out, error, true);
}

// Parses the formula as a value, with comparisons allowed only in brackets.
bool Formula_Value(const QString &formula, const Formula_Scope &scope, Sql_Piece &out, QString *error)
{
    return run(formula, scope, out, error, false);
}

// "{T.F}" and "+{T.F}" sort ascending and "-{T.F}" descending; out becomes e.g. "t"."f" DESC, and
// a blank field gives true with an empty out.
bool Formula_Sort(const QString &field, const Formula_Scope &scope, QString &out, QString *error)
{
    out.clear();
    QString f = field.trimmed();
    if (f.isEmpty())
        return true;
    QString dir = QStringLiteral(" ASC");
    if (f.startsWith(QLatin1Char('+')) || f.startsWith(QLatin1Char('-'))) {
        if (f.startsWith(QLatin1Char('-')))
            dir = QStringLiteral(" DESC");
        f = f.mid(1).trimmed();
    }
    // The text must be enclosed in braces and contain exactly one "{", so "{a.b}{c.d}" is refused.
    if (!f.startsWith(QLatin1Char('{')) || !f.endsWith(QLatin1Char('}')) || f.count(QLatin1Char('{')) != 1) {
        if (error)
            *error = QStringLiteral("%1: a sort field must be one field reference of the form {Table.Field}").arg(field);
        return false;
    }
    try {
        // An empty source lexes to just the End token; field() checks the reference directly and
        // reports position 1.
        Parser p(QString(), scope);
        out = p.field(f.mid(1, f.size() - 2).trimmed(), 1) + dir;
        return true;
    } catch (const Refused &r) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(field, r.message);
        return false;
    }
}
