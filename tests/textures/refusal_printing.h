// Refusal reasons and source kinds by name in test output.
#pragma once

#include "textures/load_refusal.h"
#include "textures/texture_info.h"

#include <ostream>

inline void PrintTo(LoadRefusal refusal, std::ostream* out) { *out << refusalName(refusal); }
inline void PrintTo(SourceKind kind, std::ostream* out) { *out << "SourceKind " << std::int32_t(kind); }
