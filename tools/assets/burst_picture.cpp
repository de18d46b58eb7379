// Light burst: a glowing core and many rays of random angle, width and reach over a
// dark blue ground. Rays are Gaussian across in angle and fade exponentially outwards.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/assets/jpeg_file.h"
#include "tools/assets/pictures.h"

namespace assets {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int size = 256;
constexpr int rayCount = 150;

struct Ray {
    double angle;      // radians
    double halfWidth;  // radians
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

std::vector<Ray> makeRays() {
    Random random;
    std::vector<Ray> rays(rayCount);
    for (Ray& ray : rays) {
        ray.angle = random.next() * 2.0 * pi;
        const double thin = random.next();
        ray.halfWidth = 0.003 + 0.03 * thin * thin;
        ray.reach = 0.15 + 0.55 * random.next();
        ray.strength = 0.25 + 0.75 * random.next();
    }
    return rays;
}

// Brightness at distance r (radii) and angle a.
double lightAt(const std::vector<Ray>& rays, double r, double a) {
    double light = 2.0 * std::exp(-(r * r) / (0.1 * 0.1)) + 0.6 * std::exp(-r / 0.2);
    for (const Ray& ray : rays) {
        double offset = std::remainder(a - ray.angle, 2.0 * pi);
        // Rays narrow in angle near the core so that they meet it as thin lines.
        const double width = ray.halfWidth * (0.6 + 0.4 * std::min(1.0, r / 0.2));
        light += ray.strength * std::exp(-(offset * offset) / (width * width)) * std::exp(-r / ray.reach) * 0.9;
    }
    return light;
}

}  // namespace

std::vector<std::uint8_t> makeBurstPicture() {
    const std::vector<Ray> rays = makeRays();
    RgbImage picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - size / 2.0) / (size / 2.0);
            const double dy = (y + 0.5 - size / 2.0) / (size / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            const double light = 1.0 - std::exp(-lightAt(rays, r, std::atan2(dy, dx)));  // 0..1
            // Dark blue ground, a little darker towards the corners; light tints it through
            // blue to white.
            const double ground = 1.0 - 0.35 * std::min(1.0, r / 1.4142);
            const double blue = std::min(1.0, light * 1.6);
            const double white = std::pow(std::max(0.0, light - 0.35) / 0.65, 1.6);
            const double red = 5.0 * ground + 50.0 * blue + 205.0 * white;
            const double green = 12.0 * ground + 95.0 * blue + 150.0 * white;
            const double blueChannel = 46.0 * ground + 190.0 * blue + 30.0 * white;
            std::uint8_t* pixel = picture.at(x, y);
            pixel[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, red)));
            pixel[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, green)));
            pixel[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, blueChannel)));
        }
    return encodeJpeg(picture, 90);
}

}  // namespace assets
