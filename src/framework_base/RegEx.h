#pragma once
// Regular expressions with the framework's interface: a search pattern, a replacement
// pattern (\1 or $1 for groups), options, and matches that report their sub-expressions.
// Searches ignore case unless Options.CaseSensitive is set.
#include <QRegularExpression>
#include <QString>
#include <memory>

namespace fw {

struct RegExOptions {
    bool CaseSensitive = false;
    bool Greedy = true;
    bool ReplaceAllMatches = false;
    bool DotMatchAll = false;
    bool TreatTargetAsOneLine = false;   // false: ^ and $ match at every line
};

class RegExMatch {
public:
    int SubExpressionCount() const;      // the whole match counts as 0
    QString SubExpressionString(int i) const;   // OutOfBoundsException past the count
    int SubExpressionStartCharacter(int i) const; // 0-based; -1 when the group did not take part
    QString Replace(const QString& replacementPattern) const;
    QRegularExpressionMatch Raw() const { return mMatch; }

private:
    friend class RegEx;
    QRegularExpressionMatch mMatch;
};

class RegEx {
public:
    QString SearchPattern;
    QString ReplacementPattern;
    RegExOptions Options;
    // Start position of the next Search without a target (0-based, advanced by each match).
    int SearchStartPosition = 0;

    // The first match in target from SearchStartPosition, nullptr when none. RegExException
    // when the pattern is invalid.
    std::unique_ptr<RegExMatch> Search(const QString& target);
    // The next match in the last target.
    std::unique_ptr<RegExMatch> Search();
    // The target with the first (or, with ReplaceAllMatches, every) match replaced.
    QString Replace(const QString& target);

private:
    QRegularExpression compile() const;
    QString mTarget;
};

} // namespace fw
