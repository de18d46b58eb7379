// Light burst: a large glowing core and a few broad rays over a dark navy ground. The
// intro samples it nearest at about 3.4 screen pixels per texel and turns two copies
// against each other, so every shape is soft and several texels wide: a ray is never
// narrower than its minimum width, however close to the core, and fades in a Gaussian
// across it, so no edge is a step.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/assets/jpeg_file.h"
#include "tools/assets/pictures.h"

namespace assets {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int size = 256;
constexpr double radius = size / 2.0;  // texels
constexpr int rayCount = 18;
constexpr double minimumHalfWidth = 3.5;  // texels, where the Gaussian falls to 1/e

struct Ray {
    double angle;      // radians
    double spread;     // half-width in radians, where it is wider than the minimum
    double reach;      // fade length, in radii of the picture
    double strength;
};

// Fixed-seed numbers in [0, 1), so every run draws the same rays.
class Random {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 0x5EEDB0B5ull;
};

// Evenly spread with some jitter, so no two rays merge into one and no gap is wide.
std::vector<Ray> makeRays() {
    Random random;
    std::vector<Ray> rays(rayCount);
    for (int i = 0; i < rayCount; ++i) {
        Ray& ray = rays[i];
        ray.angle = (i + 0.6 * random.next()) * 2.0 * pi / rayCount;
        ray.spread = 0.03 + 0.04 * random.next();
        ray.reach = 0.3 + 0.5 * random.next();
        ray.strength = 0.35 + 0.65 * random.next();
    }
    return rays;
}

// Brightness at distance r (radii) and angle a.
double lightAt(const std::vector<Ray>& rays, double r, double a) {
    double light = 3.0 * std::exp(-(r * r) / (0.27 * 0.27)) + 0.9 * std::exp(-r / 0.28);
    for (const Ray& ray : rays) {
        const double offset = std::remainder(a - ray.angle, 2.0 * pi);
        if (std::fabs(offset) > pi / 2) continue;
        const double across = r * radius * std::sin(offset);  // texels from the ray's axis
        const double halfWidth = std::max(minimumHalfWidth, ray.spread * r * radius);
        light += ray.strength * std::exp(-(across * across) / (halfWidth * halfWidth)) * std::exp(-r / ray.reach);
    }
    return light;
}

}  // namespace

std::vector<std::uint8_t> makeBurstPicture() {
    const std::vector<Ray> rays = makeRays();
    RgbImage picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - radius) / radius;
            const double dy = (y + 0.5 - radius) / radius;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double light = 1.0 - std::exp(-lightAt(rays, r, std::atan2(dy, dx)));  // 0..1
            // Dark navy ground, a little darker towards the corners; light tints it through
            // blue to a cool white (235, 245, 255), which reads as light, not grey, when
            // the intro adds two copies at 0.3.
            const double ground = 1.0 - 0.35 * std::min(1.0, r / 1.4142);
            const double blue = std::min(1.0, light * 1.6);
            const double white = std::pow(std::max(0.0, light - 0.3) / 0.7, 1.3);
            const double red = 5.0 * ground + 50.0 * blue + 180.0 * white;
            const double green = 12.0 * ground + 95.0 * blue + 138.0 * white;
            const double blueChannel = 46.0 * ground + 190.0 * blue + 30.0 * white;
            std::uint8_t* pixel = picture.at(x, y);
            pixel[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, red)));
            pixel[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, green)));
            pixel[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, blueChannel)));
        }
    return encodeJpeg(picture, 90);
}

}  // namespace assets
