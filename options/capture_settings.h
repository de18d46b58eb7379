// What a recording is asked to be: the file, its frame rate, where it starts, its length and its
// frame size.
#pragma once

#include <optional>
#include <string>

// Frames per second as a fraction: a whole rate over 1, or an NTSC rate over 1001 (24000/1001,
// 30000/1001 and 60000/1001 are the 23.976, 29.97 and 59.94 that video editors use).
struct FrameRate {
    constexpr FrameRate(int wholeRate = 60, int denominator = 1) : num(wholeRate), den(denominator) {}
    int num, den;  // num / den frames per second
    constexpr double perSecond() const { return double(num) / double(den); }
    bool operator==(const FrameRate& other) const { return num == other.num && den == other.den; }
};
constexpr int ntscRateDenominator = 1001;

// "60", "59.94", "23.976": for messages.
std::string frameRateText(FrameRate rate);

struct CaptureSettings {
    std::string file;               // the container follows its extension: .mp4, .mkv or .webm
    FrameRate fps;                  // frames per second
    double start = 0;               // s, the intro time of the first frame
    std::optional<double> seconds;  // length; without it, to the end of the song's first pass
    int width = 640, height = 480;  // pixels
};

// The video file types a recording can be, chosen by the file's extension.
enum class VideoFileType { Mp4, Mkv, Webm };

// The type of this file name (its extension in any case), or none.
std::optional<VideoFileType> videoFileTypeOf(const std::string& file);
// ".mp4, .mkv or .webm", for messages.
std::string supportedExtensions();

// Limits of the settings.
constexpr int minCaptureFps = 1, maxCaptureFps = 240;
constexpr int minCaptureWidth = 64, minCaptureHeight = 48;
constexpr int maxCaptureWidth = 3840, maxCaptureHeight = 2160;
constexpr double maxCaptureSeconds = 86400.0;  // a day, well inside the 32-bit millisecond clock

// A one-line reason why these settings cannot be recorded, or empty when they can.
std::string captureSettingsProblem(const CaptureSettings& settings);

// The number of frames of an explicit length: seconds x fps, rounded to the nearest frame.
long long captureFrameCount(double seconds, FrameRate fps);
