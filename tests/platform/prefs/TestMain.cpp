#include <gtest/gtest.h>

// The shared harness has no main yet; this binary brings its own.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
