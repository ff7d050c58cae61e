#include "loginthrottle.h"

namespace Server {

namespace {

// Only accounts that exist are counted, so the table is bounded by them;
// the bound is a guard for a very large server all the same.
constexpr qsizetype kMaxRecords = 100000;

} // namespace

std::chrono::seconds LoginThrottle::Wait(const QString& account, Clock::time_point now) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_records.constFind(account);
    if (it == m_records.constEnd() || it->until <= now)
        return std::chrono::seconds(0);
    return std::chrono::ceil<std::chrono::seconds>(it->until - now);
}

void LoginThrottle::Failed(const QString& account, Clock::time_point now)
{
    QMutexLocker lock(&m_mutex);
    if (m_records.size() >= kMaxRecords && !m_records.contains(account)) {
        for (auto it = m_records.begin(); it != m_records.end();)
            it = now - it->last > kForgetAfter ? m_records.erase(it) : std::next(it);
        if (m_records.size() >= kMaxRecords)
            return;
    }
    Record& record = m_records[account];
    if (record.failures > 0 && now - record.last > kForgetAfter)
        record = Record();
    ++record.failures;
    record.last = now;
    if (record.failures >= kFreeFailures) {
        const int doublings = qMin(record.failures - kFreeFailures, 10);
        record.until = now + qMin(std::chrono::seconds(kFirstWait.count() << doublings), kLongestWait);
    }
}

void LoginThrottle::Succeeded(const QString& account)
{
    QMutexLocker lock(&m_mutex);
    m_records.remove(account);
}

} // namespace Server
