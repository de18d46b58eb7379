// The wireframe pocket computer: white line strips on two planes, emitted once into a display list.
#pragma once

class WireModel {
public:
    // Issues one glColor3f and the model's 48 line strips (313 vertices), nothing else.
    virtual void emitGeometry();
};

// The program's one model, alive for the whole run.
extern WireModel wireModel;
