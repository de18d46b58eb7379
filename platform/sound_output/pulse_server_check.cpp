/*
 * Holds a short conversation with the sound server on the calling thread: connect, wait until
 * ready, ask for its defaults, tear down. The mainloop is turned by hand, so takeServerInfo runs
 * on that same thread and fills the caller's Names without a lock. A failed connection or the
 * deadline ends the turning early.
 */
#include "platform/sound_output/pulse_server_check.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace platform {
namespace {

// A stalled server accepts the connection and never answers.
constexpr std::chrono::milliseconds answerWait{1000};

struct Names {
    bool answered = false;
    bool sink = false, source = false;
};

// A null info still counts as an answer and leaves both names missing.
void takeServerInfo(pa_context*, const pa_server_info* info, void* names) {
    auto& found = *static_cast<Names*>(names);
    found.answered = true;
    found.sink = info && info->default_sink_name;
    found.source = info && info->default_source_name;
}

}  // namespace

std::string pulseServerProblem() {
    const std::unique_ptr<pa_mainloop, void (*)(pa_mainloop*)> loop(pa_mainloop_new(), pa_mainloop_free);
    if (!loop) return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop.get()), MORVENHAL_TITLE);
    if (!context) return {};
    Names names;
    pa_operation* asking = nullptr;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + answerWait;
        while (!names.answered && std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            // Later turns find the state still ready; asking keeps them from sending a second
            // request.
            if (state == PA_CONTEXT_READY && !asking)
                asking = pa_context_get_server_info(context, takeServerInfo, &names);
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            // A negative timeout would block without limit, so a deadline passed since the loop's
            // test, say by 5 microseconds, becomes 0.
            if (pa_mainloop_prepare(loop.get(), int(std::max<long long>(left.count(), 0))) < 0 ||
                pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0)
                break;
        }
    }
    if (asking) {
        // A request still running holds a pointer to names, which dies with this function.
        if (pa_operation_get_state(asking) == PA_OPERATION_RUNNING) pa_operation_cancel(asking);
        pa_operation_unref(asking);
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    if (!names.answered) return {};
    if (!names.sink) return "the PulseAudio server has no sink to play to";
    if (!names.source) return "the PulseAudio server names no default source";
    return {};
}

}  // namespace platform
