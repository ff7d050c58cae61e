// The wait an account gets after wrong passwords, walked through on a clock
// of the test's own.

#include "loginthrottle.h"

#include <gtest/gtest.h>

using Server::LoginThrottle;
using std::chrono::seconds;

TEST(LoginThrottle, WaitsDoubleAndStayWithTheirAccount)
{
    LoginThrottle throttle;
    const LoginThrottle::Clock::time_point t0{};
    // The first wrong passwords cost nothing; then 30 s, 60 s, 120 s ...
    const int waits[] = {0, 0, 0, 0, 30, 60, 120, 240};
    LoginThrottle::Clock::time_point now = t0;
    for (const int wait : waits) {
        throttle.Failed("ALICE", now);
        EXPECT_EQ(throttle.Wait("ALICE", now), seconds(wait));
        now += seconds(wait);
        EXPECT_EQ(throttle.Wait("ALICE", now), seconds(0));
    }
    EXPECT_EQ(throttle.Wait("BOB", now), seconds(0));

    // Doubling stops at the longest wait.
    for (int i = 0; i < 20; ++i)
        throttle.Failed("ALICE", now);
    EXPECT_EQ(throttle.Wait("ALICE", now), LoginThrottle::kLongestWait);

    // A logon that succeeds forgets the failures.
    throttle.Succeeded("ALICE");
    EXPECT_EQ(throttle.Wait("ALICE", now), seconds(0));
    for (int i = 0; i < 4; ++i)
        throttle.Failed("ALICE", now);
    EXPECT_EQ(throttle.Wait("ALICE", now), seconds(0));

    // So does an hour without a failure.
    now += LoginThrottle::kForgetAfter + seconds(1);
    throttle.Failed("ALICE", now);
    EXPECT_EQ(throttle.Wait("ALICE", now), seconds(0));
}
