// The fixed GL state, the pictures and the model list the layers draw from.
#pragma once

// Needs the render window's GL context current. Reports success in every case.
bool setUpScene();
