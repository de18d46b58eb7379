// Names of the refusal reasons, for logs and test output.
#include "textures/load_refusal.h"

// Maps a refusal to a string literal, so the result is never null, stays valid for the whole run
// and must not be freed. A new enumerator needs its own case here.
const char* refusalName(LoadRefusal refusal) {
    switch (refusal) {
    case LoadRefusal::none: return "none";
    case LoadRefusal::missingResource: return "missingResource";
    case LoadRefusal::emptyData: return "emptyData";
    case LoadRefusal::unknownFormat: return "unknownFormat";
    case LoadRefusal::truncated: return "truncated";
    case LoadRefusal::badHeader: return "badHeader";
    case LoadRefusal::tooLarge: return "tooLarge";
    case LoadRefusal::overBudget: return "overBudget";
    case LoadRefusal::corruptData: return "corruptData";
    case LoadRefusal::packetsOverrun: return "packetsOverrun";
    case LoadRefusal::outOfMemory: return "outOfMemory";
    case LoadRefusal::cannotOpen: return "cannotOpen";
    case LoadRefusal::pathTooLong: return "pathTooLong";
    case LoadRefusal::tempFileFailed: return "tempFileFailed";
    case LoadRefusal::kindLoadsNothing: return "kindLoadsNothing";
    case LoadRefusal::unknownKind: return "unknownKind";
    }
    // Reached only by a value outside the enumerators, such as 16 cast to LoadRefusal, since they
    // run from 0 to 15. With no default label, compilers can warn about an enumerator left out.
    return "?";
}
