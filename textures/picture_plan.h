// The sizes of a load, known before anything is decoded: the texture's sides from the image's,
// the size a screened picture is decoded at for its texture, and whether that fits the budget.
// Pure arithmetic, no GL.
#pragma once

#include "textures/picture_screening.h"

#include <cstdint>

// Most memory one picture load may hold at once: the texture's bitmap, the decoded picture
// and what the decoder itself must keep whole. Beyond it the load is refused from the header.
constexpr std::uint64_t decodeBudgetBytes = std::uint64_t(256) << 20;

// The nearest power of two on a logarithmic scale, capped by the GL maximum.
int nearestPowerOfTwoSide(int side, int maxTextureSize);

// Both sides; when fullSize is off and the width would exceed 64, both are halved.
void textureSizeFor(int imageWidth, int imageHeight, int maxTextureSize, bool fullSize, int& width, int& height);

struct DecodePlan {
    LoadRefusal refusal;   // none or overBudget
    int width;             // pixels the decoder delivers
    int height;
    int scaleDenominator;  // JPEG: 1, 2, 4 or 8; otherwise 1
    std::uint64_t bytes;   // the estimate held against the budget
};

// A JPEG larger than its texture is decoded at the smallest DCT scale (1/8, 1/4, 1/2) whose
// sides, rounded up, are still at least the texture's; other formats at their own size.
DecodePlan planPictureDecode(const PictureHeader& header, int textureWidth, int textureHeight);
