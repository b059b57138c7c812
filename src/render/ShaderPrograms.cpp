/*
 * Builds shader program variants on demand and makes the wanted one current with its uniforms. Use
 * turns its arguments into a slot of the table, has Build compile and link that slot the first
 * time, then binds the program and uploads the matrices or clip plane whose serial number differs
 * from the one the slot holds. Serials are kept per program because GL stores uniform values in
 * the program object. Release empties the table, while Forget keeps the built programs and drops
 * what is remembered of GL's state.
 */
#include "render/ShaderPrograms.h"

#include <cstdio>

#include "render/ShaderSources.h"

namespace {

GLuint Compile(GLenum kind, const char* version, const char* defines, const char* body)
{
    const GLuint shader = glCreateShader(kind);
    if (shader == 0)
        return 0;
    // GL joins the parts in this order; the version line must come first because #version has to
    // precede the defines and the body.
    const char* parts[3] = {version, defines, body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader compilation failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool CShaderPrograms::Use(ECombine combine, bool border0, bool border1, bool clip, const Uniforms& uniforms)
{
    // Each combine owns eight neighbouring slots: combine 3 with border0 and clip but not border1
    // gives ((3 * 2 + 1) * 2 + 0) * 2 + 1 = 29.
    const int index = ((combine * 2 + (border0 ? 1 : 0)) * 2 + (border1 ? 1 : 0)) * 2 + (clip ? 1 : 0);
    if (combine < 0 || combine >= kCombineCount)
        return false;
    Program& program = m_programs[index];
    // A variant that failed once is not compiled again on later draws; Release clears the mark.
    if (program.name == 0 && (program.failed || !Build(program, combine, border0, border1, clip)))
        return false;
    // Must precede the uniform calls, which act on the program in use. After a fresh Build the
    // names already match.
    if (m_inUse != program.name) {
        glUseProgram(program.name);
        m_inUse = program.name;
    }
    if (program.matrixSerial != uniforms.matrixSerial) {
        glUniformMatrix4fv(program.modelViewProjection, 1, GL_FALSE, uniforms.modelViewProjection);
        glUniformMatrix4fv(program.modelView, 1, GL_FALSE, uniforms.modelView);
        program.matrixSerial = uniforms.matrixSerial;
    }
    if (program.clipSerial != uniforms.clipSerial) {
        glUniform4fv(program.clipPlane, 1, uniforms.clipPlane);
        program.clipSerial = uniforms.clipSerial;
    }
    return true;
}

bool CShaderPrograms::Build(Program& program, int combine, bool border0, bool border1, bool clip)
{
    char defines[128];
    std::snprintf(defines, sizeof defines, "#define COMBINE %d\n#define BORDER0 %d\n#define BORDER1 %d\n#define CLIP %d\n",
                  combine, border0 ? 1 : 0, border1 ? 1 : 0, clip ? 1 : 0);
    const char* version = ShaderSources::VersionLine(m_es);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, version, defines, ShaderSources::Vertex());
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, version, defines, ShaderSources::Fragment());
    GLuint name = 0;
    if (vertex != 0 && fragment != 0)
        name = glCreateProgram();
    if (name != 0) {
        glAttachShader(name, vertex);
        glAttachShader(name, fragment);
        glLinkProgram(name);
        GLint linked = GL_FALSE;
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(name);
            name = 0;
        }
    }
    // A shader attached to a linked program is only marked here and goes when the program is
    // deleted.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    if (name == 0) {
        program.failed = true;
        return false;
    }
    program.name = name;
    // A uniform the variant does not use gives -1, which glUniform calls silently ignore.
    program.modelViewProjection = glGetUniformLocation(name, "uModelViewProjection");
    program.modelView = glGetUniformLocation(name, "uModelView");
    program.clipPlane = glGetUniformLocation(name, "uClipPlane");
    // Serial 0 is never given: the first Use sets every uniform.
    program.matrixSerial = 0;
    program.clipSerial = 0;
    glUseProgram(name);
    m_inUse = name;
    // Sampler units never change, so they are set once per program.
    glUniform1i(glGetUniformLocation(name, "uTexture0"), 0);
    glUniform1i(glGetUniformLocation(name, "uTexture1"), 1);
    return true;
}

void CShaderPrograms::Release()
{
    for (Program& program : m_programs) {
        if (program.name != 0)
            glDeleteProgram(program.name);
        program = Program();
    }
    m_inUse = 0;
}

void CShaderPrograms::Forget()
{
    m_inUse = 0;
    for (Program& program : m_programs) {
        program.matrixSerial = 0;
        program.clipSerial = 0;
    }
}
