/* Preloaded into a GL program under test: counts swapped frames and, at exit, writes
     first_frame_ms frames run_ms cpu_ms peak_rss_kib longest_gap_ms longest_gap_at_ms
     longest_work_ms longest_work_at_ms first_work_ms first_gap_ms start_cpu_ms last_swap_cpu_ms
   to the file named by FRAME_PROBE_OUT. FRAME_PROBE_LAUNCH_NS is the launch time
   (CLOCK_REALTIME, ns) taken by whoever started the program. run_ms counts from the launch.
   A frame's work runs from its glClear to its swap's return without a sleep that ends just
   before the swap (the wait of a frame paced to the display; the GL's own sleeps while it
   compiles count as work). The first frame's work and the gap from it to the second swap are
   start-up (the intro compiles the first frame's GL states as it draws it, and the rest before
   its music starts), written on their own; over the rest of the first 20 s after the first
   swap: the longest gap between two swaps and the longest frame's work, each with the time of
   its swap, counted from the first. start_cpu_ms is the CPU time (user and system, all threads)
   when the second swap returns, last_swap_cpu_ms when the last one did: between them lie the
   running frames alone. */
#define _GNU_SOURCE
#include <SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static long long launchNs;
static long long firstFrameNs;
static long long lastFrameNs;
static long long longestGapNs;
static long long longestGapAtNs;
static long long frames;
static long long clearNs;
static long long lastSleepEndNs;
static long long lastSleepNs;
static long long longestWorkNs;
static long long longestWorkAtNs;
static long long firstWorkNs;
static long long firstGapNs;
static double startCpuMs;
static double lastSwapCpuMs;

static const long long gapWindowNs = 20000000000LL;

static long long realtimeNs(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

__attribute__((constructor)) static void startProbe(void) {
    const char* launch = getenv("FRAME_PROBE_LAUNCH_NS");
    launchNs = launch ? atoll(launch) : realtimeNs();
}

void glClear(unsigned int mask) {
    static void (*realClear)(unsigned int);
    if (!realClear) realClear = (void (*)(unsigned int))dlsym(RTLD_NEXT, "glClear");
    clearNs = realtimeNs();
    realClear(mask);
}

static double cpuMs(void) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
}

int nanosleep(const struct timespec* duration, struct timespec* left) {
    static int (*realSleep)(const struct timespec*, struct timespec*);
    if (!realSleep) realSleep = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    const long long start = realtimeNs();
    const int result = realSleep(duration, left);
    lastSleepEndNs = realtimeNs();
    lastSleepNs = lastSleepEndNs - start;
    return result;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*realSwap)(SDL_Window*);
    if (!realSwap) realSwap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const long long entry = realtimeNs();
    const long long pacedWait = entry - lastSleepEndNs < 200000 && lastSleepEndNs > clearNs ? lastSleepNs : 0;
    realSwap(window);
    const long long now = realtimeNs();
    const long long work = now - clearNs - pacedWait;
    if (frames == 0) {
        firstFrameNs = now;
        firstWorkNs = work;
    } else if (frames == 1) {
        firstGapNs = now - firstFrameNs;
        startCpuMs = cpuMs();
    } else if (now - firstFrameNs <= gapWindowNs && now - lastFrameNs > longestGapNs) {
        longestGapNs = now - lastFrameNs;
        longestGapAtNs = now - firstFrameNs;
    }
    if (frames > 0 && now - firstFrameNs <= gapWindowNs && work > longestWorkNs) {
        longestWorkNs = work;
        longestWorkAtNs = now - firstFrameNs;
    }
    frames++;
    lastFrameNs = now;
    lastSwapCpuMs = cpuMs();
}

__attribute__((destructor)) static void reportProbe(void) {
    const char* path = getenv("FRAME_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out) return;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const long long endNs = realtimeNs();
    fprintf(out, "%.1f %lld %.1f %.1f %ld %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n",
            frames ? (firstFrameNs - launchNs) / 1e6 : -1.0, frames, (endNs - launchNs) / 1e6, cpuMs(),
            usage.ru_maxrss, longestGapNs / 1e6, longestGapAtNs / 1e6, longestWorkNs / 1e6, longestWorkAtNs / 1e6,
            firstWorkNs / 1e6, firstGapNs / 1e6, startCpuMs, lastSwapCpuMs);
    fclose(out);
}
