// Placeholder replaced below.
#include <gtest/gtest.h>
TEST(AlignFaults, Placeholder) {}
