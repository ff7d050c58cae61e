// A font counts as installed when the system has it or fontconfig maps it to
// a metric twin.

#include "richtext/fontcheck.h"

#include <gtest/gtest.h>

TEST(Fonts, MetricTwinsCountAsInstalled)
{
    // fonts-liberation2 is part of the set-up.
    EXPECT_TRUE(FontInstalled("Times New Roman"));
    EXPECT_TRUE(FontInstalled("Arial"));
    EXPECT_FALSE(FontInstalled("Definitely Not A Font"));
    EXPECT_FALSE(FontInstalled(""));
}
