#pragma once

#include <QString>
#include <utility>

// The outcome of an operation that can fail: success, or the reason in the
// system's own words ("No space left on device"). Callers decide whether and
// how the user hears of it; the domain never shows it itself.
class [[nodiscard]] Status
{
public:
    Status() = default;
    static Status Success() { return Status(); }
    static Status Failure(QString error)
    {
        Status status;
        status.m_ok = false;
        status.m_error = std::move(error);
        return status;
    }

    bool Ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty on success.
    const QString& Error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};
