/*
 * Converts between renderer kinds and their exact, case-sensitive names, with one pair of
 * constants serving both directions.
 */
#include "render/RendererKind.h"

#include <cstring>

namespace {

constexpr const char* kFixedName = "fixed";
constexpr const char* kShaderName = "shader";

}  // namespace

bool ParseRendererKind(const char* name, ERendererKind& kind)
{
    if (!name)
        return false;
    if (std::strcmp(name, kFixedName) == 0) {
        kind = ERendererKind::kFixed;
        return true;
    }
    if (std::strcmp(name, kShaderName) == 0) {
        kind = ERendererKind::kShader;
        return true;
    }
    return false;
}

// Every value other than kShader gives the fixed name.
const char* RendererKindName(ERendererKind kind) { return kind == ERendererKind::kShader ? kShaderName : kFixedName; }
