// Texture sides from image sides: the nearest power of two on a logarithmic scale, capped by
// the GL maximum, with the builder's fullSize halving. Pure arithmetic, no GL.
#pragma once

int nearestPowerOfTwoSide(int side, int maxTextureSize);

// Both sides; when fullSize is off and the width would exceed 64, both are halved.
void textureSizeFor(int imageWidth, int imageHeight, int maxTextureSize, bool fullSize, int& width, int& height);
