/*
 * Runs regular expression searches and replacements on top of QRegularExpression. Search and
 * Replace both start with compile, which builds the Qt expression from the pattern and options, so
 * a change to either takes effect at the next call. Search remembers its target and moves
 * SearchStartPosition on, which lets repeated calls walk through a text, while Replace works
 * through its own argument from the start. Replacement texts go through expand in both classes.
 */
#include "framework_base/RegEx.h"

#include "framework_base/Exceptions.h"

namespace fw {

namespace {

// "\1", "$1" and "$&" / "\0" in the replacement become the captured texts.
QString expand(const QString& pattern, const QRegularExpressionMatch& m)
{
    // Group numbers are a single digit: "$12" is group 1 followed by the text "2". A "$" before
    // other characters, or either sign at the very end, stays as it is.
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if ((c == QLatin1Char('\\') || c == QLatin1Char('$')) && i + 1 < pattern.size()) {
            const QChar n = pattern[i + 1];
            if (n.isDigit()) {
                out += m.captured(n.digitValue());
                ++i;
                continue;
            }
            if (c == QLatin1Char('$') && n == QLatin1Char('&')) {
                out += m.captured(0);
                ++i;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                const QChar e = pattern[i + 1];
                out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : e == QLatin1Char('r') ? QChar(QLatin1Char('\r')) : e;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

int RegExMatch::SubExpressionCount() const { return mMatch.lastCapturedIndex() + 1; }

QString RegExMatch::SubExpressionString(int i) const
{
    // The bound is the number of groups in the pattern, not SubExpressionCount. For (a)|(b) on "a"
    // the count is 2, yet index 2 is accepted and gives an empty text.
    if (i < 0 || i > mMatch.regularExpression().captureCount())
        throw OutOfBoundsException(QStringLiteral("Sub-expression %1").arg(i));
    return mMatch.captured(i);
}

int RegExMatch::SubExpressionStartCharacter(int i) const
{
    if (i < 0 || i > mMatch.regularExpression().captureCount())
        throw OutOfBoundsException(QStringLiteral("Sub-expression %1").arg(i));
    return int(mMatch.capturedStart(i));
}

QString RegExMatch::Replace(const QString& replacementPattern) const { return expand(replacementPattern, mMatch); }

QRegularExpression RegEx::compile() const
{
    QRegularExpression::PatternOptions o = QRegularExpression::NoPatternOption;
    if (!Options.CaseSensitive)
        o |= QRegularExpression::CaseInsensitiveOption;
    // Inverting swaps the two kinds of quantifier: "a*" becomes lazy and "a*?" greedy.
    if (!Options.Greedy)
        o |= QRegularExpression::InvertedGreedinessOption;
    if (Options.DotMatchAll)
        o |= QRegularExpression::DotMatchesEverythingOption;
    if (!Options.TreatTargetAsOneLine)
        o |= QRegularExpression::MultilineOption;
    QRegularExpression re(SearchPattern, o);
    if (!re.isValid())
        throw RegExException(QStringLiteral("Invalid pattern \"%1\": %2").arg(SearchPattern, re.errorString()));
    return re;
}

std::unique_ptr<RegExMatch> RegEx::Search(const QString& target)
{
    // The start position is kept, so a new target is searched from where the last match left it
    // unless the caller sets it back.
    mTarget = target;
    return Search();
}

std::unique_ptr<RegExMatch> RegEx::Search()
{
    const QRegularExpression re = compile();
    // A position equal to the size is allowed, because an empty match can stand at the end. "a*"
    // on "b" matches at 0 and at 1, and position 2 then ends the walk.
    if (SearchStartPosition < 0 || SearchStartPosition > mTarget.size())
        return nullptr;
    QRegularExpressionMatch m = re.match(mTarget, SearchStartPosition);
    if (!m.hasMatch())
        return nullptr;
    // Move on past the match (by one character after an empty match, to make progress).
    SearchStartPosition = int(m.capturedEnd(0) > m.capturedStart(0) ? m.capturedEnd(0) : m.capturedEnd(0) + 1);
    auto r = std::make_unique<RegExMatch>();
    r->mMatch = m;
    return r;
}

QString RegEx::Replace(const QString& target)
{
    const QRegularExpression re = compile();
    QString out;
    qsizetype pos = 0;
    auto it = re.globalMatch(target);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += target.mid(pos, m.capturedStart(0) - pos);
        out += expand(ReplacementPattern, m);
        pos = m.capturedEnd(0);
        if (!Options.ReplaceAllMatches)
            break;
    }
    // Without a match pos is still 0, and this is the whole target.
    out += target.mid(pos);
    return out;
}

} // namespace fw
