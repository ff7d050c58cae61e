// The test layout engine: pages of a test as a teacher sees and prints them.

#include "examlayout/testlayout.h"
#include "exams/testtype.h"

#include <gtest/gtest.h>

TEST(TestLayoutPages, AnEmptyTestIsOneWhitePage)
{
    testtype test;
    TestLayout layout(test, LayoutOptions{});
    EXPECT_EQ(layout.PageCount(), 1);
    EXPECT_EQ(layout.PageSizePx(), QSize(816, 1056));
}
