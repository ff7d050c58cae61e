#pragma once

#include <QChar>
#include <QString>
#include <vector>

// Finds a marker typed by the teacher ("$S$", "<#>.", "<L>.") in a stream of
// characters. "<#>" stands for a number (one or more digits) and "<L>" for a
// letter A to Z in either case; every other character stands for itself.
class MarkerMatcher
{
public:
    // Trailing blanks are removed; an empty pattern never matches.
    explicit MarkerMatcher(const QString& pattern);

    // Takes the next character; true when it completes the marker. The
    // marker then began at Start().
    bool Step(QChar c, int position);
    int Start() const { return m_start; }
    void Reset() { m_matched = 0; }

private:
    enum class Kind { Digit, Letter, Literal };
    struct Element
    {
        Kind kind;
        QChar literal;
    };
    std::vector<Element> m_elements;
    size_t m_matched = 0;
    int m_start = -1;
};
