// A real GL context without a display, the platform's offscreen one (EGL, Mesa).
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// A 640 x 480 RGBA context with a 16-bit depth buffer, current for the whole test suite.
class HeadlessGl : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

}  // namespace testsupport
