#pragma once

#include "engine/render/gl/Gl.h"

// A linked vertex and fragment shader; compile and link errors throw std::runtime_error with the log.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // Looked up once, at set-up; -1 for a uniform the shader lacks.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};
