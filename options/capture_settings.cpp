// The checks a recording's settings pass before any work starts.
#include "options/capture_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Decides whether a recording's settings can be used and words the refusal when they cannot.
// captureSettingsProblem tests file, rate, size, start and length in that order and returns the
// first problem found, as text. The extension table serves both the lookup in videoFileTypeOf and
// the list shown in messages, so a new row reaches both. Nothing is kept between calls.
struct Extension {
    const char* text;  // lower case, with the dot
    VideoFileType type;
};

const Extension extensions[] = {
    {".mp4", VideoFileType::Mp4},
    {".mkv", VideoFileType::Mkv},
    {".webm", VideoFileType::Webm},
};

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes beyond ASCII can be.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

std::string frameRateText(FrameRate rate) {
    if (rate.den == 1) return std::to_string(rate.num);
    char text[32];
    // Three decimals, then trailing zeros and a bare point go: 60000/1001 prints as "59.940" and
    // is shown as "59.94".
    std::snprintf(text, sizeof text, "%.3f", rate.perSecond());
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

std::optional<VideoFileType> videoFileTypeOf(const std::string& file) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
    // name.
    const std::string name = lowerCase(file.substr(file.find_last_of('/') + 1));
    for (const Extension& extension : extensions) {
        const std::string text = extension.text;
        // Strictly longer, so a file named just ".mp4" has no type.
        if (name.size() > text.size() && name.compare(name.size() - text.size(), text.size(), text) == 0)
            return extension.type;
    }
    return std::nullopt;
}

std::string supportedExtensions() {
    std::string list;
    for (std::size_t i = 0; i < std::size(extensions); ++i) {
        if (i > 0) list += i + 1 == std::size(extensions) ? " or " : ", ";
        list += extensions[i].text;
    }
    return list;
}

std::string captureSettingsProblem(const CaptureSettings& settings) {
    const auto range = [](int low, int high) { return std::to_string(low) + " to " + std::to_string(high); };
    if (settings.file.empty()) return "the capture needs a file name";
    if (!videoFileTypeOf(settings.file))
        return "unknown video file type of " + settings.file + ": the name must end in " + supportedExtensions();
    // The denominator is tested first, so perSecond is compared only for a positive one.
    if (settings.fps.den <= 0 || settings.fps.perSecond() < minCaptureFps || settings.fps.perSecond() > maxCaptureFps)
        return "frame rate " + frameRateText(settings.fps) + " is outside " + range(minCaptureFps, maxCaptureFps);
    const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
    if (settings.width < minCaptureWidth || settings.height < minCaptureHeight)
        return "frame size " + size + " is below " + std::to_string(minCaptureWidth) + "x" +
               std::to_string(minCaptureHeight);
    if (settings.width > maxCaptureWidth || settings.height > maxCaptureHeight)
        return "frame size " + size + " is above " + std::to_string(maxCaptureWidth) + "x" +
               std::to_string(maxCaptureHeight);
    if (settings.width % 2 != 0 || settings.height % 2 != 0) return "frame size " + size + " must be even";
    // NaN needs its own test, since every comparison with it is false and it would pass both
    // limits.
    if (std::isnan(settings.start) || settings.start < 0) return "start must not be negative";
    if (settings.start > maxCaptureSeconds)
        return "start is after " + std::to_string(int(maxCaptureSeconds)) + " seconds";
    if (settings.seconds) {
        const double seconds = *settings.seconds;
        if (std::isnan(seconds)) return "length is not a number of seconds";
        if (seconds < 0) return "length must not be negative";
        if (seconds > maxCaptureSeconds) return "length is above " + std::to_string(int(maxCaptureSeconds)) + " seconds";
        // Comes after the rate check, which rules out a zero denominator. At 60 fps 0.008 s gives
        // 0.48, rounded to 0 frames, and is refused; a length of 0 ends here too.
        if (captureFrameCount(seconds, settings.fps) == 0) return "length is shorter than one frame";
    }
    return {};
}

// The product is taken in double, so it cannot overflow an int: 10 s at 60000/1001 is 599.4, hence
// 599 frames.
long long captureFrameCount(double seconds, FrameRate fps) { return std::llround(seconds * fps.num / fps.den); }
