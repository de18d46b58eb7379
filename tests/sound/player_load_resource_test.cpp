/*
 * Loads modules by resource id through Player_LoadResource, with libmikmod running on a
 * sound-device double. The fixture installs a three-entry resource table and switches output on
 * before each test, so a load happens while the driver is already playing. One test follows a
 * successful load into the module's fields and the device's call log; the other tells apart the
 * ways of getting no module by the library's error number.
 */
#include "sound/module_loading.h"

#include "platform/process/resources.h"
#include "sound/sound_setup.h"
#include "tests/sound/square_chords.h"
#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Has to stay above entries, which takes its address and size: objects at namespace scope in one
// file are initialised from top to bottom.
const std::vector<std::uint8_t> moduleBytes = musictest::squareChordsModule();
const unsigned char notAModule[2000] = {'n', 'o', 't'};

const platform::ResourceEntry entries[] = {
    {137, "RT_RCDATA", moduleBytes.data(), std::uint32_t(moduleBytes.size())},
    {138, "RT_RCDATA", notAModule, sizeof notAModule},
    {139, "RT_OTHER", moduleBytes.data(), std::uint32_t(moduleBytes.size())},
};
const platform::ResourceTable table = {entries, 3};

class PlayerLoadResourceTest : public testing::Test {
protected:
    void SetUp() override {
        platform::useResourceTable(&table);
        md_device = 0;
        ASSERT_EQ(Sound_Setup(44100, 1, 1, 1, 32, 32, 16), 1);
        // Drops the calls made by the set-up itself, so that the counts in the tests cover the
        // load alone.
        sound.log.clear();
    }
    void TearDown() override {
        Sound_Shutdown();
        platform::useResourceTable(nullptr);
    }

    testsupport::SoundDeviceDouble sound;
    testsupport::WindowSystemDouble windows;
};

TEST_F(PlayerLoadResourceTest, LoadsTheModuleInPlaceAndRestartsTheOutputForItsVoices) {
    // 137 + 0x10000 is 65673; its low 16 bits are 137 again, so the entry is found.
    MODULE* module = Player_LoadResource(137 + 0x10000, 32, 0);  // the id is taken as 16 bits
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(std::string(module->songname), musictest::squareChordsTitle);
    EXPECT_EQ(module->numchn, 4);
    EXPECT_EQ(module->numpos, 1);
    ASSERT_GE(module->numsmp, 1);
    EXPECT_EQ(module->samples[0].length, ULONG(musictest::squareChordsSampleBytes));
    // Fewer music voices while output is on: the driver was stopped and prefilled again.
    EXPECT_EQ(sound.calls("stop stream").size(), 1u);
    // 28224 bytes are 8 fragments of 3528, half of the 16 asked for in SetUp.
    EXPECT_EQ(sound.calls("lock 0 28224").size(), 1u);
    EXPECT_TRUE(sound.streamPlaying);
    Player_Free(module);
}

struct MissingCase {
    int id;
    const char* why;
    int errorNumber;  // what the library says afterwards
};

TEST_F(PlayerLoadResourceTest, NoModuleFromAMissingResourceOrDataNoLoaderKnows) {
    const MissingCase cases[] = {
        {136, "no resource: the library is not called", 0},
        {139, "only under another type name", 0},
        {138, "not a module", MMERR_NOT_A_MODULE},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, since an error number left by an earlier one would hide whether
        // this load set any.
        MikMod_errno = 0;
        EXPECT_EQ(Player_LoadResource(c.id, 32, 0), nullptr);
        EXPECT_EQ(MikMod_errno, c.errorNumber);
    }
}

}  // namespace
