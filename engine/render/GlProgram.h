#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// A linked GLSL program. Sources are written once in the common subset of GLSL 3.30 core and
/// GLSL ES 3.00; `Build` prefixes the version line (and precision) of the current context, so the
/// same text runs on desktop GL 3.3 and on GLES 3.0. Needs a current context; so does the
/// destructor.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; the error holds the shader log and the program's `name`.
    static Result<bool> Build(GlProgram& out, std::string_view name, std::string_view vertexSource,
                              std::string_view fragmentSource);

    unsigned id() const { return id_; }
    /// The uniform's location, -1 when the linker dropped it.
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace engine
