// The four layers of every frame, drawn in this order over a cleared frame; each depends only
// on introTime and on what setUpScene prepared.
#pragma once

// 0 before 15,000 ms (no GL call at all), else 1. Leaves the blend function at (GL_ONE, GL_ONE).
int drawLightBurst();
void drawLogo();
int drawWireframe();  // always 1
int drawGreetings();  // always 1

// The burst's quad: x and y from -1 to 1 at z 0, the whole texture upright.
void drawUnitQuad();
