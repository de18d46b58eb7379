// The light burst's two turning copies in one pass: a fragment program reads the burst picture
// twice, through each copy's own texture coordinates, and adds the two. On a software rasteriser
// the burst's two frame-filling passes are most of a large frame's cost, and one pass of both
// takes about half of it. The sum differs from the two passes' by at most a unit or two (one
// rounding instead of two), so it is used only where lines widen too and no frame is expected
// to stay byte for byte what it was; where the GL runs no ARB fragment programs (the page's
// WebGL) the copies stay two passes.
#pragma once

// Compiles the program in the current context, under a fixed name; false where the GL has no
// ARB fragment programs or refuses this one. Called by setUpScene.
bool loadBurstProgram();

// Whether drawLightBurst draws through the program where it loaded: projectScene's choice.
void useBurstProgram(bool use);
bool burstProgramInUse();

// Both copies in the plane z = 0 of the current modelview matrix, the first turned by firstTurn
// degrees about z, the second by firstTurn + counterTurn, as two unit quads turned so would
// show them; the burst picture bound and the brightness the current colour. Where neither copy
// reaches, nothing is added. Leaves the program off and the picture's wrap mode as it was.
void drawBurstCopiesInOnePass(float firstTurn, float counterTurn);
