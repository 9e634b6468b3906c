/*
 * Finds text ids among the string literals of C++ sources and works out how each is looked up.
 * scanTree() feeds files to scanText(), which first has maskedCode() collect the literals and
 * blank everything that could mislead bracket matching. The masked copy has the same length as the
 * text, so a literal's offsets hold in both: values and line numbers come from the original, the
 * surrounding calls from the copy. Results gather in m_uses over all calls, so one scanner can
 * cover many files.
 */
#include "textidscanner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct Literal
{
    int begin = 0;  // the opening quote, or the prefix before it
    int end = 0;    // just after the closing quote
    // The source text between the quotes, with escapes left as written.
    QString value;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The word that ends just before position, or empty.
QString wordBefore(const QString &text, int position, int *start = nullptr)
{
    int from = position;
    while (from > 0 && isWordChar(text.at(from - 1)))
        --from;
    // Set even when no word is found; it then equals position.
    if (start)
        *start = from;
    return text.mid(from, position - from);
}

int skipSpaceForward(const QString &text, int position)
{
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    return position;
}

int skipSpaceBackward(const QString &text, int position)
{
    // Accepts -1 and returns -1 when only space is left, so callers must check before indexing.
    while (position >= 0 && text.at(position).isSpace())
        --position;
    return position;
}

// The bracket that closes the one at open, or -1.
int closingBracket(const QString &code, int open)
{
    // open must be the index of a "(", which brings the depth to 1. In "(f(1, 2))" it goes 1, 2,
    // 1, 0, and the index of the last bracket is returned.
    int depth = 0;
    for (int i = open; i < code.size(); ++i) {
        if (code.at(i) == QLatin1Char('('))
            ++depth;
        else if (code.at(i) == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// Blanks comments and the insides of literals, so that brackets and dots can be matched on what
// is left; the string literals are collected on the way.
QString maskedCode(const QString &text, QVector<Literal> *literals)
{
    static const QStringList stringPrefixes = {"u8", "u", "U", "L"};
    static const QStringList rawPrefixes = {"R", "u8R", "uR", "UR", "LR"};
    QString masked = text;
    const auto blank = [&masked](int from, int to) {
        for (int k = from; k < to && k < masked.size(); ++k) {
            // Newlines stay and other characters become one space each, which keeps offsets and
            // lines aligned with the text.
            if (masked.at(k) != QLatin1Char('\n'))
                masked[k] = QLatin1Char(' ');
        }
    };
    const int size = text.size();
    int i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();
        // Comments are recognised before quotes, so a quote inside a comment does not open a
        // literal. An unclosed block comment runs to the end of the text.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            int e = text.indexOf(QLatin1Char('\n'), i);
            e = e < 0 ? size : e;
            blank(i, e);
            i = e;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int e = text.indexOf(QLatin1String("*/"), i + 2);
            e = e < 0 ? size : e + 2;
            blank(i, e);
            i = e;
        } else if (c == QLatin1Char('"')) {
            int start = i;
            const QString prefix = wordBefore(text, i, &start);
            Literal literal;
            literal.begin = i;
            int contentEnd = size;
            int e = size;
            // A raw string ends only at its own delimiter: for R"x(ID_g)x" the closing text is )x"
            // and the value is ID_g. Quotes and backslashes inside have no meaning.
            if (rawPrefixes.contains(prefix)) {
                literal.begin = start;
                const int open = text.indexOf(QLatin1Char('('), i + 1);
                const QString closing = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                contentEnd = open < 0 ? size : text.indexOf(closing, open + 1);
                contentEnd = contentEnd < 0 ? size : contentEnd;
                literal.value = text.mid(open + 1, contentEnd - open - 1);
                e = qMin(size, contentEnd + closing.size());
            } else {
                // The prefix belongs to the literal: in qtTrId(u8"ID_a") the search for the
                // bracket has to start before the u, not at the 8.
                if (stringPrefixes.contains(prefix))
                    literal.begin = start;
                int j = i + 1;
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal; a newline does. The jump of two can pass the end, hence the qMin
                // below.
                while (j < size && text.at(j) != QLatin1Char('"') && text.at(j) != QLatin1Char('\n'))
                    j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
                contentEnd = qMin(j, size);
                literal.value = text.mid(i + 1, contentEnd - i - 1);
                e = qMin(size, contentEnd + 1);
            }
            literal.end = e;
            literals->append(literal);
            // The quotes themselves remain; only what is between them is blanked.
            blank(i + 1, contentEnd);
            i = e;
        } else if (c == QLatin1Char('\'')) {
            // A digit separator (1'000) is no character literal.
            int start = i;
            const QString word = wordBefore(text, i, &start);
            // The word before the quote starts with a digit, so only the quote is skipped. A
            // prefix as in L'a' starts with a letter and goes on as a character literal.
            if (!word.isEmpty() && word.at(0).isDigit()) {
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < size && text.at(j) != QLatin1Char('\'') && text.at(j) != QLatin1Char('\n'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            // This also hides a double quote written as a character, which would otherwise open a
            // string.
            blank(i + 1, j);
            i = qMin(size, j + 1);
        } else {
            ++i;
        }
    }
    return masked;
}

} // namespace

void TextIdScanner::scanText(const QString &text, const QString &fileName)
{
    // Anchored at both ends: "ID_" alone, "xID_a" and "ID_a b" are not ids.
    static const QRegularExpression idPattern(QStringLiteral("^ID_[A-Za-z0-9_]+$"));
    QVector<Literal> literals;
    const QString code = maskedCode(text, &literals);
    for (const Literal &literal : qAsConst(literals)) {
        if (!idPattern.match(literal.value).hasMatch())
            continue;
        TextIdUse use;
        const int line = text.leftRef(literal.begin).count(QLatin1Char('\n')) + 1;
        use.place = fileName + QLatin1Char(':') + QString::number(line);

        const int open = skipSpaceBackward(code, literal.begin - 1);
        if (open >= 0 && code.at(open) == QLatin1Char('(')) {
            // Space may stand between name and bracket, as in "qtTrId (". The whole word is
            // compared, so a longer name ending in qtTrId does not match.
            const int nameEnd = skipSpaceBackward(code, open - 1) + 1;
            use.lookedUp = wordBefore(code, nameEnd) == QLatin1String("qtTrId");
        }
        if (use.lookedUp) {
            const int after = skipSpaceForward(code, literal.end);
            // A comma right after the literal means a second argument, the count.
            use.counted = after < code.size() && code.at(after) == QLatin1Char(',');
            // Follows the chain from one closing bracket to the next.
            // qtTrId("ID_a").arg(f(1)).arg(x, 2); gives 2, as calls are counted and not their
            // parameters, and the semicolon ends the loop.
            int position = closingBracket(code, open);
            while (position >= 0) {
                int k = skipSpaceForward(code, position + 1);
                if (k >= code.size() || code.at(k) != QLatin1Char('.'))
                    break;
                k = skipSpaceForward(code, k + 1);
                // The character after "arg" must not continue the word, or a method such as
                // argument() would count.
                if (code.midRef(k, 3) != QLatin1String("arg") || (k + 3 < code.size() && isWordChar(code.at(k + 3))))
                    break;
                k = skipSpaceForward(code, k + 3);
                if (k >= code.size() || code.at(k) != QLatin1Char('('))
                    break;
                ++use.argumentCount;
                position = closingBracket(code, k);
            }
        }
        m_uses[literal.value].append(use);
    }
}

bool TextIdScanner::scanTree(const QString &folder, QString *error)
{
    const QDir root(folder);
    if (!root.exists()) {
        *error = QStringLiteral("%1 does not exist").arg(folder);
        return false;
    }
    int files = 0;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // One unreadable file stops the scan; uses found in earlier files stay in m_uses.
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return false;
        }
        scanText(QString::fromUtf8(file.readAll()), root.relativeFilePath(path));
        ++files;
    }
    // A folder without sources counts as a failure, so a wrong path cannot pass for code without
    // ids.
    if (files == 0) {
        *error = QStringLiteral("%1 has no sources").arg(folder);
        return false;
    }
    return true;
}
