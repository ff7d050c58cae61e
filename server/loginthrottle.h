#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <chrono>

// Slows password guessing against one account: after a few wrong passwords
// the account refuses every login, right or wrong, for a while that doubles
// with each further failure. Refused attempts cost no password check, so a
// flood against one account neither slows nor locks any other. Kept in
// memory: a restart forgets it.
namespace Server {

class LoginThrottle
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kFreeFailures = 5;
    static constexpr std::chrono::seconds kFirstWait{30};
    static constexpr std::chrono::seconds kLongestWait{15 * 60};
    // Failures this long ago no longer count.
    static constexpr std::chrono::hours kForgetAfter{1};

    // How long the account must wait before its next login (zero: now).
    std::chrono::seconds Wait(const QString& account, Clock::time_point now) const;
    void Failed(const QString& account, Clock::time_point now);
    void Succeeded(const QString& account);

private:
    struct Record
    {
        int failures = 0;
        Clock::time_point last;
        Clock::time_point until;
    };

    mutable QMutex m_mutex;
    QHash<QString, Record> m_records;
};

} // namespace Server
