// Display lists, which the emulation lacks: glNewList records the immediate-mode calls that
// follow (immediate_mode.cpp), glCallList replays them. Only GL_COMPILE; any other call made
// while a list is compiled takes effect at once, as it is not one the intro puts in a list.
#include "display_lists.h"

#include <map>

using gl_gap::ListCall;

namespace {

std::map<GLuint, std::vector<ListCall>> lists;
std::vector<ListCall> compiling;
GLuint compilingName = 0;  // 0: none

void replay(const ListCall& call) {
    switch (call.kind) {
        case ListCall::Kind::Begin: glBegin(call.mode); break;
        case ListCall::Kind::End: glEnd(); break;
        case ListCall::Kind::Vertex: glVertex3f(call.values[0], call.values[1], call.values[2]); break;
        case ListCall::Kind::TexCoord: glTexCoord2f(call.values[0], call.values[1]); break;
        case ListCall::Kind::Colour: glColor4f(call.values[0], call.values[1], call.values[2], call.values[3]); break;
    }
}

}  // namespace

std::vector<ListCall>* gl_gap::compilingList() { return compilingName != 0 ? &compiling : nullptr; }

extern "C" {

// The first of `range` consecutive names no list has, each then holding an empty list.
GLuint glGenLists(GLsizei range) {
    if (range <= 0) return 0;
    GLuint first = 1;
    for (const auto& [name, calls] : lists) {
        if (name >= first + GLuint(range)) break;
        if (name >= first) first = name + 1;
    }
    for (GLuint name = first; name < first + GLuint(range); ++name) lists[name];
    return first;
}

void glNewList(GLuint name, GLenum mode) {
    if (name == 0 || mode != GL_COMPILE || compilingName != 0) return;
    compilingName = name;
    compiling.clear();
}

void glEndList() {
    if (compilingName == 0) return;
    lists[compilingName] = std::move(compiling);
    compiling = {};
    compilingName = 0;
}

void glCallList(GLuint name) {
    const auto found = lists.find(name);
    if (found == lists.end()) return;
    for (const ListCall& call : found->second) replay(call);
}

}  // extern "C"
