// The recorder's tests record and render the intro's own pictures and module: its resource
// table is installed for the whole test program, as main installs it for morvenhal.
#include "platform/process/resources.h"

#include <gtest/gtest.h>

namespace {

class IntroResources : public ::testing::Environment {
public:
    void SetUp() override { platform::useResourceTable(&platform::introResources); }
    void TearDown() override { platform::useResourceTable(nullptr); }
};

const ::testing::Environment* const introResources = ::testing::AddGlobalTestEnvironment(new IntroResources);

}  // namespace
