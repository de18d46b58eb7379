/*
 * Opens one offscreen GL context for a whole test suite, keeps the outcome in file-level state,
 * and fails each test's SetUp if opening failed.
 */
#include "tests/support/headless_gl.h"

#include "platform/window/offscreen_gl.h"

namespace testsupport {
namespace {
platform::OffscreenGl offscreen;
bool opened = false;
}

void HeadlessGl::SetUpTestSuite() {
    opened = offscreen.open(640, 480);
    ASSERT_TRUE(opened) << offscreen.error();
}

void HeadlessGl::TearDownTestSuite() {
    offscreen.close();
    opened = false;
}

void HeadlessGl::SetUp() { ASSERT_TRUE(opened) << "no headless GL context: " << offscreen.error(); }

}  // namespace testsupport
