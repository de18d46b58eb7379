// The real intro on Xvfb through a private sound server of the test's own, put through what a
// desktop does to it: the process stopped and continued, the sink suspended or idle at launch,
// the server restarted again and again, the sink taken away, standard error closed or a pipe
// whose reader has gone, and --once while minimised. After every pause the music is back where
// the intro clock says within a second, nothing played twice; no server state crashes it.
//
// "Music - picture" is the song's place heard at the sink less the intro's time: a recording of
// the sink's monitor is tied to the wall clock by noting how far it has got as the test goes
// along, and its windows are found in libmikmod's own rendering of the module.
#include "platform/process/resources.h"
#include "sound/module_render.h"
#include "tests/pulse/monitor_recording.h"
#include "tests/pulse/music_alignment.h"
#include "tests/pulse/private_sound_server.h"
#include "tests/pulse/scratch_folder.h"
#include "tests/pulse/spawned_process.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <mikmod.h>

using namespace pulsetest;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint16_t introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr double rate = 44100;
constexpr std::size_t window = 4410;         // frames: 100 ms
constexpr int audible = 16;                  // sample magnitude that counts as sound
constexpr double inPlace = 0.05;             // s: how near the start-up value the music must be back
constexpr double backWithin = 1.0;           // s after the output plays again
constexpr double songAliasing = 0.1;         // s: the song repeats itself a quarter second on
constexpr const char* lostLine = "Lost the sound output; trying to reopen it every second\n";
constexpr const char* backLine = "The sound output is back\n";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

Clock::time_point later(Clock::time_point from, double howLong) {
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(howLong));
}

const StereoPcm& reference() {
    static const StereoPcm song = [] {
        platform::useResourceTable(&platform::introResources);
        const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
        return renderModule(platform::lockResource(module), platform::sizeofResource(module), std::uint16_t(rate),
                            introMode, std::size_t(60 * rate));
    }();
    return song;
}

// What the sink played, with the wall-clock times at which the recording had reached so far.
class TimedRecording {
public:
    TimedRecording(const std::vector<std::string>& server, const std::string& path) : recording_(server, path) {}
    bool flowing() { return recording_.flowing(20); }
    void mark() { marks_.push_back({Clock::now(), recording_.frames()}); }
    std::size_t frames() const { return recording_.frames(); }
    void finish() { pcm = recording_.finish(); }

    // When the sink played the frame: no later than any mark that had it, less the frames
    // recorded after it (a mark may lag what was written by a fragment, never lead it), from the
    // marks of the following second.
    Clock::time_point wallTime(std::size_t frame) const {
        std::optional<Clock::time_point> earliest;
        for (const auto& [time, frames] : marks_) {
            if (frames <= frame || frames > frame + std::size_t(rate)) continue;
            const Clock::time_point at = later(time, -double(frames - frame) / rate);
            earliest = std::min(earliest.value_or(at), at);
        }
        return earliest.value_or(Clock::time_point{});
    }
    // The frame the sink played at a wall-clock time, as the last mark before it had it.
    std::size_t frameAt(Clock::time_point when) const {
        std::size_t frame = 0;
        for (const auto& mark : marks_)
            if (mark.first <= when) frame = mark.second;
        return frame;
    }

    StereoPcm pcm;

private:
    MonitorRecording recording_;
    std::vector<std::pair<Clock::time_point, std::size_t>> marks_;
};

struct Place {
    double musicMinusPicture;  // s
    double correlation;
};

// Music - picture at a frame of the recording, looked for within the song's aliasing of a guess.
std::optional<Place> placeAt(const TimedRecording& recording, std::size_t frame, Clock::time_point launched,
                             double guess) {
    const double picture = seconds(launched, recording.wallTime(frame));
    const double song = picture + guess;
    if (song < 0) return std::nullopt;
    const std::optional<WindowMatch> match = bestMatch(recording.pcm, frame, reference(), std::size_t(song * rate),
                                                       window, std::size_t(songAliasing * rate));
    if (!match) return std::nullopt;
    return Place{guess - double(match->shift) / rate, match->correlation};
}

// Music - picture as the song starts: its first sound placed by the first 100 ms around it.
std::optional<double> startUpValue(const TimedRecording& recording, Clock::time_point launched) {
    const std::size_t expectedStart = firstLoudFrame(reference(), audible);
    const std::size_t heard = firstLoudFrame(recording.pcm, audible);
    const std::optional<WindowMatch> first = bestMatch(recording.pcm, heard, reference(), expectedStart, window, window);
    if (!first || first->correlation < 0.9) return std::nullopt;
    const std::size_t musicStart = heard + std::size_t(first->shift);
    return double(expectedStart) / rate - seconds(launched, recording.wallTime(musicStart));
}

struct ServerCase {
    const char* name;
    ServerKind kind;
};

void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.name; }

const ServerCase servers[] = {
    {"PulseAudio", ServerKind::PulseAudio},
    {"PipeWire", ServerKind::PipeWire},
};

// A private sound server, a private X display, and the intro on them, once per test: a second
// intro on the same server may find the sink slow to take its new stream.
class DesktopFaults : public ::testing::Test {
public:
    void startServer(ServerKind kind) {
        ASSERT_FALSE(folder.path.empty());
        std::filesystem::create_directory(folder.path + "/server");
        server = std::make_unique<PrivateSoundServer>(kind, folder.path + "/server");
        ASSERT_TRUE(server->ready()) << server->failure;
        ASSERT_TRUE(display.running());
    }

    bool pactl(const std::vector<std::string>& arguments) {
        Launch launch{{"pactl"}, server->clientEnvironment(), folder.path + "/pactl.out", folder.path + "/pactl.err"};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        return runToEnd(launch, 10) == 0;
    }
    std::string pactlOutput(const std::vector<std::string>& arguments) {
        return pactl(arguments) ? readAll(folder.path + "/pactl.out") : "";
    }

    // The intro, as argv (after the executable) and through a shell command when given one
    // ("$0" is the executable), with its window shown.
    void launch(const std::vector<std::string>& arguments = {}, const std::string& shell = "") {
        std::vector<std::string> environment = server->clientEnvironment();
        environment.insert(environment.end(), {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=pulseaudio"});
        std::vector<std::string> argv = {INTRO};
        if (!shell.empty()) argv = {"bash", "-c", shell, INTRO};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        launched = Clock::now();
        intro = std::make_unique<SpawnedProcess>(Launch{argv, environment, folder.path + "/stdout", stderrPath()});
    }
    std::string stderrPath() const { return folder.path + "/stderr"; }
    void signalIntro(int number) { intro->kill(number); }
    std::string said() const { return readAll(stderrPath()); }

    // The intro's window id, once it is shown; empty when it is not within 30 s.
    std::string windowId() {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline && intro->running()) {
            Launch search{{"xdotool", "search", "--onlyvisible", "--name", "^Morvenhal tIK - 2004$"},
                          {"DISPLAY=" + display.name}, folder.path + "/window", "/dev/null"};
            if (runToEnd(search, 10) == 0) {
                std::string id = readAll(folder.path + "/window");
                if (!id.empty()) return id.substr(0, id.find('\n'));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }

    // Lets seconds pass while the intro runs, noting how far the recording has got.
    bool runFor(double howLong, TimedRecording& recording) {
        const auto until = later(Clock::now(), howLong);
        while (Clock::now() < until) {
            recording.mark();
            if (!intro->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool runFor(double howLong) {
        return intro->waitForExit(howLong) == -1;
    }
    // Waits up to seconds for the server to list a stream of the intro's, whose properties hold
    // the text; the properties of all streams, or empty.
    std::string streamListed(double howLong, const std::string& text = "media.name = \"Morvenhal tIK - 2004\"") {
        const auto deadline = later(Clock::now(), howLong);
        while (Clock::now() < deadline && intro->running()) {
            const std::string inputs = pactlOutput({"list", "sink-inputs"});
            if (inputs.find(text) != std::string::npos) return inputs;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    // Waits up to seconds for standard error to have said the line `times` times.
    bool saidWithin(const std::string& line, std::size_t times, double howLong, TimedRecording* recording) {
        const auto deadline = later(Clock::now(), howLong);
        while (count(said(), line) < times) {
            if (Clock::now() > deadline || !intro->running()) return false;
            if (recording) recording->mark();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Escape held on the intro's window (without a window manager the focus follows the
    // pointer) ends it, with 0.
    void endWithEscape() {
        const std::string on = "DISPLAY=" + display.name;
        runToEnd({{"xdotool", "mousemove", "10", "10", "keydown", "Escape"}, {on}}, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runToEnd({{"xdotool", "keyup", "Escape"}, {on}}, 10);
        EXPECT_EQ(intro->waitForExit(10), 0);
    }

    // The music after a gap that ended at `resumed`: every window from there on either goes on
    // from where the song had got (what the output still held) or lies where the clock puts it,
    // but for the few where one meets the other; none goes back; and within a second it is in
    // place, and stays there.
    void expectBackInPlace(const TimedRecording& recording, double startUp, Clock::time_point resumed,
                           double songBefore) {
        constexpr int meetings = 3;  // windows across the gap's end and across the skip
        const std::size_t from = recording.frameAt(resumed);
        const std::size_t inPlaceFrom = recording.frameAt(later(resumed, backWithin));
        ASSERT_LT(inPlaceFrom + 25 * window, framesOf(recording.pcm)) << "the recording ends too soon after the gap";
        double latest = songBefore;  // s of song heard so far
        int unplaced = 0;
        for (std::size_t at = from; at < inPlaceFrom + 20 * window; at += window) {
            if (correlation(recording.pcm, at, recording.pcm, at, window) == 0) continue;  // silence
            const double picture = seconds(launched, recording.wallTime(at));
            const std::optional<Place> place = placeAt(recording, at, launched, startUp);
            const bool placed =
                place && place->correlation > 0.9 && std::abs(place->musicMinusPicture - startUp) < inPlace;
            if (at >= inPlaceFrom) {
                ASSERT_TRUE(placed) << picture << " s into the intro, a second after the output played again, the "
                                    << "music lies " << (place ? place->musicMinusPicture : 0) << " s from the "
                                    << "picture (correlation " << (place ? place->correlation : 0)
                                    << "), at the start " << startUp << " s";
                continue;
            }
            if (placed) {
                latest = std::max(latest, picture + place->musicMinusPicture);
                continue;
            }
            // The song going on from where it had got, a little later at most.
            const std::optional<Place> goingOn = placeAt(recording, at, launched, latest - picture + songAliasing / 2);
            if (!goingOn || goingOn->correlation < 0.9) {
                ASSERT_LT(++unplaced, meetings + 1)
                    << "at " << picture << " s into the intro the music is neither the song going on from " << latest
                    << " s nor where the clock puts it";
                continue;
            }
            const double song = picture + goingOn->musicMinusPicture;
            EXPECT_GE(song, latest - 0.01) << "at " << picture << " s into the intro the song went back";
            latest = std::max(latest, song);
        }
    }

    // A window's pixels, as X has them now.
    std::size_t pictureHash(const std::string& id) {
        Display* x = XOpenDisplay(display.name.c_str());
        if (!x) return 0;
        XWindowAttributes attributes{};
        std::size_t hash = 0;
        const Window target = Window(std::stoul(id));
        if (XGetWindowAttributes(x, target, &attributes)) {
            if (XImage* image = XGetImage(x, target, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                          AllPlanes, ZPixmap)) {
                const std::string bytes(image->data, std::size_t(image->bytes_per_line) * std::size_t(image->height));
                hash = std::hash<std::string>{}(bytes);
                XDestroyImage(image);
            }
        }
        XCloseDisplay(x);
        return hash;
    }
    // Whether the picture changes within seconds.
    bool pictureGoesOn(const std::string& id, double howLong) {
        const std::size_t before = pictureHash(id);
        const auto deadline = later(Clock::now(), howLong);
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (pictureHash(id) != before) return true;
        }
        return false;
    }

    ScratchFolder folder{"morvenhal-faults"};
    std::unique_ptr<PrivateSoundServer> server;
    testsupport::XvfbDisplay display;
    std::unique_ptr<SpawnedProcess> intro;
    Clock::time_point launched;
};

// A pause of the output that the intro does not see as a loss: the process stopped (as Ctrl-Z
// does) and continued, or the sink suspended and resumed.
struct PauseCase {
    const char* name;
    double length;  // s
    std::function<void(DesktopFaults&, bool resume)> pause;
};

const PauseCase pauses[] = {
    {"stopped", 10, [](DesktopFaults& t, bool resume) { t.signalIntro(resume ? SIGCONT : SIGSTOP); }},
    {"suspended", 5, [](DesktopFaults& t, bool resume) { t.pactl({"suspend-sink", "intro", resume ? "0" : "1"}); }},
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

class PausedOutput : public DesktopFaults, public testing::WithParamInterface<std::tuple<ServerCase, PauseCase>> {
public:
    void SetUp() override { startServer(std::get<0>(GetParam()).kind); }
};

TEST_P(PausedOutput, TheMusicIsBackInPlaceWithinASecondAndNothingPlaysTwice) {
    const PauseCase& c = std::get<1>(GetParam());
    TimedRecording recording(server->clientEnvironment(), folder.path + "/monitor.raw");
    ASSERT_TRUE(recording.flowing());
    launch();
    ASSERT_FALSE(windowId().empty()) << said();
    ASSERT_TRUE(runFor(4, recording)) << said();
    const Clock::time_point paused = Clock::now();
    c.pause(*this, false);
    runFor(c.length, recording);
    c.pause(*this, true);
    const Clock::time_point resumed = Clock::now();
    ASSERT_TRUE(runFor(backWithin + 3, recording)) << said();
    endWithEscape();
    EXPECT_EQ(said(), "");
    recording.finish();

    const std::optional<double> startUp = startUpValue(recording, launched);
    ASSERT_TRUE(startUp.has_value()) << "the music's start is not in the recording";
    std::cout << "music - picture at the start: " << *startUp << " s\n";
    // What was heard before the pause, less what the output held then.
    expectBackInPlace(recording, *startUp, resumed, seconds(launched, paused) + *startUp - 0.1);
}

// PipeWire's null sink plays on through a suspend: there the intro sees no gap.
INSTANTIATE_TEST_SUITE_P(Servers, PausedOutput,
                         testing::Values(std::make_tuple(servers[0], pauses[0]), std::make_tuple(servers[0], pauses[1]),
                                         std::make_tuple(servers[1], pauses[0])),
                         [](const testing::TestParamInfo<std::tuple<ServerCase, PauseCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class OnEachServer : public DesktopFaults, public testing::WithParamInterface<ServerCase> {
public:
    void SetUp() override { startServer(GetParam().kind); }
};

TEST_P(OnEachServer, FiveServerRestartsInARowAddNoLag) {
    auto first = std::make_unique<TimedRecording>(server->clientEnvironment(), folder.path + "/first.raw");
    ASSERT_TRUE(first->flowing());
    launch();
    ASSERT_FALSE(windowId().empty()) << said();
    ASSERT_TRUE(runFor(3, *first)) << said();
    first->finish();
    const std::optional<double> startUp = startUpValue(*first, launched);
    ASSERT_TRUE(startUp.has_value()) << "the music's start is not in the recording";
    for (std::size_t restart = 1; restart <= 5; ++restart) {
        server->crash();
        ASSERT_TRUE(saidWithin(lostLine, restart, 10, nullptr)) << said();
        ASSERT_TRUE(server->restart()) << server->failure;
        ASSERT_TRUE(saidWithin(backLine, restart, 20, nullptr)) << said();
    }
    TimedRecording last(server->clientEnvironment(), folder.path + "/last.raw");
    ASSERT_TRUE(last.flowing());
    ASSERT_TRUE(runFor(3, last)) << said();
    endWithEscape();
    last.finish();
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += std::string(lostLine) + backLine;
    EXPECT_EQ(said(), lines);

    for (double after : {1.0, 2.0}) {
        const std::size_t at = last.frameAt(later(Clock::now(), -(3 - after + 0.5)));
        const std::optional<Place> place = placeAt(last, at, launched, *startUp);
        ASSERT_TRUE(place && place->correlation > 0.9) << "the music after the restarts is not near the start-up value";
        std::cout << "after five restarts music - picture is " << place->musicMinusPicture << " s, at the start "
                  << *startUp << " s\n";
        EXPECT_LT(std::abs(place->musicMinusPicture - *startUp), inPlace);
    }
}

TEST_P(OnEachServer, TheStreamIsNamedAfterTheIntroWithItsIcon) {
    launch();
    ASSERT_FALSE(windowId().empty()) << said();
    const std::string stream = streamListed(20);
    ASSERT_FALSE(stream.empty()) << pactlOutput({"list", "sink-inputs"});
    EXPECT_NE(stream.find("application.name = \"Morvenhal tIK - 2004\""), std::string::npos) << stream;
    EXPECT_NE(stream.find("application.icon_name = \"org.morvenhal.morvenhal\""), std::string::npos) << stream;
    endWithEscape();
}

INSTANTIATE_TEST_SUITE_P(Servers, OnEachServer, testing::ValuesIn(servers),
                         [](const testing::TestParamInfo<ServerCase>& info) { return info.param.name; });

// PulseAudio alone: PipeWire's server offers a placeholder sink when it has none, and its null
// sink plays on through a suspend.
class OnPulseAudio : public DesktopFaults {
public:
    void SetUp() override { startServer(ServerKind::PulseAudio); }
};

// The song as the healthy start sets it, then with the sink idle (suspended) at launch, as
// PulseAudio's suspend-on-idle leaves it on a desktop, until 1.6 s after the window shows; each
// on a server of its own. Runs differ in how long the intro takes to start, and the song starts
// that much later: music - picture is compared once that is taken out, by the window's showing.
TEST_F(OnPulseAudio, WithTheSinkIdleAtLaunchTheMusicIsWhereAHealthyStartPutsIt) {
    constexpr double acrossRuns = 0.1;  // s: what two starts differ by, when they are healthy
    double healthy = 0;
    {
        TimedRecording recording(server->clientEnvironment(), folder.path + "/healthy.raw");
        ASSERT_TRUE(recording.flowing());
        launch();
        ASSERT_FALSE(windowId().empty()) << said();
        const double shown = seconds(launched, Clock::now());
        ASSERT_TRUE(runFor(3, recording)) << said();
        endWithEscape();
        recording.finish();
        const std::optional<double> startUp = startUpValue(recording, launched);
        ASSERT_TRUE(startUp.has_value()) << "the music's start is not in the recording";
        healthy = *startUp + shown;
        std::cout << "healthy start: music - picture " << *startUp << " s, the window shown after " << shown << " s\n";
    }
    std::filesystem::create_directory(folder.path + "/idle");
    server = std::make_unique<PrivateSoundServer>(ServerKind::PulseAudio, folder.path + "/idle");
    ASSERT_TRUE(server->ready()) << server->failure;
    TimedRecording recording(server->clientEnvironment(), folder.path + "/idle.raw");
    ASSERT_TRUE(recording.flowing());
    ASSERT_TRUE(pactl({"suspend-sink", "intro", "1"}));
    launch();
    ASSERT_FALSE(windowId().empty()) << said();
    const double shown = seconds(launched, Clock::now());
    runFor(1.6, recording);
    ASSERT_TRUE(pactl({"suspend-sink", "intro", "0"}));
    const Clock::time_point resumed = Clock::now();
    ASSERT_TRUE(runFor(backWithin + 2, recording)) << said();
    endWithEscape();
    EXPECT_EQ(said(), "");
    recording.finish();
    const double expected = healthy - shown;
    for (double after : {backWithin, backWithin + 0.5, backWithin + 1}) {
        const std::size_t at = recording.frameAt(later(resumed, after));
        const std::optional<Place> place = placeAt(recording, at, launched, expected);
        ASSERT_TRUE(place && place->correlation > 0.9) << after << " s after the sink woke the music is not near "
                                                       << expected << " s from the picture";
        std::cout << after << " s after the sink woke: music - picture " << place->musicMinusPicture
                  << " s, the window shown after " << shown << " s\n";
        EXPECT_LT(std::abs(place->musicMinusPicture - expected), acrossRuns);
    }
}

TEST_F(OnPulseAudio, AtTheStartASinklessServerIsAFailedSoundSetUpThatSaysWhatIsMissing) {
    ASSERT_TRUE(pactl({"unload-module", "module-null-sink"}));
    launch();
    EXPECT_EQ(intro->waitForExit(30), 1);
    EXPECT_EQ(said(),
              "Could not initialize sound, reason: Sound device not detected\n"
              "Sound output through SDL's pulseaudio driver failed: the PulseAudio server has no sink to play to\n"
              "morvenhal: --mute plays the intro without sound\n");
}

TEST_F(OnPulseAudio, ASinkTakenAwayMidRunLeavesTheIntroSilentAndTryingUntilOneIsBack) {
    launch();
    ASSERT_FALSE(windowId().empty()) << said();
    ASSERT_FALSE(streamListed(20).empty()) << said();
    ASSERT_TRUE(pactl({"unload-module", "module-null-sink"}));
    ASSERT_TRUE(saidWithin(lostLine, 1, 10, nullptr)) << said();
    // A reopen is tried each second, against a server that still has no sink.
    ASSERT_TRUE(runFor(3)) << "the intro ended with " << intro->waitForExit(0) << ": " << said();
    ASSERT_TRUE(pactl({"load-module", "module-null-sink", "sink_name=intro", "rate=44100", "channels=2"}));
    ASSERT_TRUE(pactl({"set-default-sink", "intro"}));
    ASSERT_TRUE(saidWithin(backLine, 1, 15, nullptr)) << said();
    endWithEscape();
    EXPECT_EQ(said(), std::string(lostLine) + backLine);
}

// SDL's ALSA back end, with ALSA routed to the server (its pulse plugin), prints a line of its own
// when the server goes; only the intro's own line reaches standard error.
TEST_F(OnPulseAudio, ThroughAlsaRoutedToTheServerOnlyTheIntrosLineTellsOfTheLoss) {
    launch({}, "SDL_AUDIODRIVER=alsa exec \"$0\"");
    ASSERT_FALSE(windowId().empty()) << said();
    ASSERT_FALSE(streamListed(20, "ALSA").empty()) << said();
    server->crash();
    ASSERT_TRUE(saidWithin(lostLine, 1, 10, nullptr)) << said();
    ASSERT_TRUE(runFor(1)) << said();
    endWithEscape();
    EXPECT_EQ(said(), lostLine);
}

// The intro's own lines (the server's loss and return) written where they cannot go.
struct ClosedStreamCase {
    const char* name;
    const char* shell;  // "$0" is the intro
};

const ClosedStreamCase closedStreams[] = {
    {"standard error closed", "exec \"$0\" 2>&-"},
    {"standard error a pipe whose reader has gone", "set -o pipefail; \"$0\" 2>&1 >/dev/null | true"},
};

TEST_F(OnPulseAudio, WithNowhereToWriteItsLinesThePictureGoesOnAndEscapeEndsItWithZero) {
    for (const ClosedStreamCase& c : closedStreams) {
        SCOPED_TRACE(c.name);
        launch({}, c.shell);
        const std::string id = windowId();
        ASSERT_FALSE(id.empty());
        ASSERT_FALSE(streamListed(20).empty());
        server->crash();
        ASSERT_TRUE(server->restart()) << server->failure;
        // Back on the new server: both lines have been written by the time it has played a second.
        ASSERT_FALSE(streamListed(20).empty()) << "the intro ended with " << intro->waitForExit(0);
        ASSERT_TRUE(runFor(1.5)) << "the intro ended with " << intro->waitForExit(0);
        EXPECT_TRUE(pictureGoesOn(id, 5));
        endWithEscape();
    }
}

// openbox minimises the window, as a desktop's window manager does; --once still ends with the
// song's first pass, at 107.52 s of intro time.
TEST_F(OnPulseAudio, OnceEndsAtTheFirstPassEndWhileMinimised) {
    constexpr double firstPassEnd = 107.52, lateAtMost = 5;  // s
    SpawnedProcess windowManager({{"openbox"}, {"DISPLAY=" + display.name}, "/dev/null", folder.path + "/openbox.log"});
    const std::string on = "DISPLAY=" + display.name;
    const auto managed = [&] {
        return runToEnd({{"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {on}, folder.path + "/wm", "/dev/null"}, 10) == 0 &&
               readAll(folder.path + "/wm").find("window id") != std::string::npos;
    };
    const auto deadline = later(Clock::now(), 30);
    while (!managed()) {
        ASSERT_LT(Clock::now(), deadline) << "openbox did not take the display: " << readAll(folder.path + "/openbox.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    launch({"--once"});
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << said();
    ASSERT_EQ(runToEnd({{"xdotool", "windowminimize", "--sync", id}, {on}}, 30), 0);
    const int code = intro->waitForExit(firstPassEnd + lateAtMost - seconds(launched, Clock::now()));
    const double ended = seconds(launched, Clock::now());
    EXPECT_EQ(code, 0) << "still running " << ended << " s after the start, minimised";
    EXPECT_GT(ended, firstPassEnd - 0.5);
    EXPECT_EQ(said(), "");
}

}  // namespace
