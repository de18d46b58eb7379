// The fixed GL state, the pictures and the model list the layers draw from.
#pragma once

#include "textures/texture_info.h"

// Filled by setUpScene from the picture resources; a picture that did not load keeps name 0.
extern TextureInfo orangeTexture;     // resource 135, the model's colour
extern TextureInfo burstTexture;      // resource 142
extern TextureInfo greetingsTexture;  // resource 133
extern TextureInfo logoTexture;       // resource 143, colour-keyed

// A fixed display-list name, never requested from the GL.
constexpr unsigned modelList = 1;

// Needs the render window's GL context current. Reports success in every case.
bool setUpScene();
