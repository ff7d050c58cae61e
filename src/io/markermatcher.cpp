/*
 * Turns a marker pattern into a list of digit, letter and literal elements, then matches it one
 * character at a time, keeping how many elements are matched and where the match began.
 */
#include "io/markermatcher.h"

MarkerMatcher::MarkerMatcher(const QString& pattern)
{
    QString text = pattern;
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    // Each "<#>" or "<L>" uses three characters and becomes one element, so "<#>." becomes a Digit
    // followed by a literal '.'.
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 3) == QLatin1String("<#>")) {
            m_elements.push_back({Kind::Digit, QChar()});
            i += 3;
        } else if (text.mid(i, 3) == QLatin1String("<L>")) {
            m_elements.push_back({Kind::Letter, QChar()});
            i += 3;
        } else {
            m_elements.push_back({Kind::Literal, text[i]});
            ++i;
        }
    }
}

bool MarkerMatcher::Step(QChar c, int position)
{
    if (m_elements.empty())
        return false;
    // m_matched is always below the element count, because a full match resets it to zero.
    const Element& next = m_elements[m_matched];
    const bool digit = c >= u'0' && c <= u'9';
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    bool equal = false;
    if (next.kind == Kind::Digit) {
        equal = digit;
    } else if (next.kind == Kind::Letter) {
        equal = letter;
    } else {
        // A number goes on while its digits last.
        if (m_matched > 0 && m_elements[m_matched - 1].kind == Kind::Digit && digit)
            return false;
        equal = c == next.literal;
    }
    if (!equal) {
        m_matched = 0;
        return false;
    }
    // The first matched element sets the start. For "<#>." on "12.", the start is the position of
    // '1': '2' is taken by the number rule and '.' completes the marker.
    if (m_matched == 0)
        m_start = position;
    ++m_matched;
    if (m_matched == m_elements.size()) {
        m_matched = 0;
        return true;
    }
    return false;
}
