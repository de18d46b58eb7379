// The intro as the executable runs it, with a resource table that lacks the music module
// (id 137), for the exit-path tests.
#include "app/main_loop.h"
#include "platform/process/resources.h"
#include "platform/process/stop_signals.h"

#include <vector>

int main() {
    std::vector<platform::ResourceEntry> entries;
    for (std::size_t i = 0; i < platform::introResources.count; ++i) {
        if (platform::introResources.entries[i].id != 137) entries.push_back(platform::introResources.entries[i]);
    }
    const platform::ResourceTable withoutModule{entries.data(), entries.size()};
    platform::installStopSignals();
    platform::useResourceTable(&withoutModule);
    return runIntro();
}
