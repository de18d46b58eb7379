// The intro as the executable runs it, in the variants the end-to-end tests need before the
// command line offers them:
//   intro_variant without-module   the resource table lacks the music module (id 137)
//   intro_variant full-screen      the full-screen window
#include "app/main_loop.h"
#include "platform/resources.h"
#include "platform/stop_signals.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const platform::ResourceTable* tableWithoutModule() {
    static std::vector<platform::ResourceEntry> entries;
    for (std::size_t i = 0; i < platform::introResources.count; ++i) {
        if (platform::introResources.entries[i].id != 137) entries.push_back(platform::introResources.entries[i]);
    }
    static const platform::ResourceTable table{entries.data(), entries.size()};
    return &table;
}

}  // namespace

int main(int argc, char** argv) {
    platform::installStopSignals();
    platform::useResourceTable(&platform::introResources);
    if (argc == 2 && std::strcmp(argv[1], "without-module") == 0) {
        platform::useResourceTable(tableWithoutModule());
        return runIntro();
    }
    if (argc == 2 && std::strcmp(argv[1], "full-screen") == 0) return runIntro(true);
    std::fprintf(stderr, "usage: %s without-module | full-screen\n", argv[0]);
    return 2;
}
