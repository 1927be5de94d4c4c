/*
 * Gathers coloured triangle corners in a CPU array, then hands them to a GPU buffer that Draw
 * replays. Upload has to come before Draw and needs a current OpenGL context. It empties the CPU
 * array, so a second Upload replaces the earlier triangles with those added since.
 */
#include "engine/render/gl/ColoredMesh.h"

namespace {

constexpr int kFloatsPerVertex = 6;

}  // namespace

ColoredMesh::~ColoredMesh() {
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void ColoredMesh::Add(Vector3 position, Color color) {
    // Alpha is dropped: a vertex holds three floats of position and three of colour.
    _floats.insert(_floats.end(), {position.x, position.y, position.z, color.r, color.g, color.b});
}

void ColoredMesh::AddQuad(const Vector3 (&corners)[4], const Color (&colors)[4]) {
    for (int i : {0, 1, 2, 0, 2, 3}) Add(corners[i], colors[i]);
}

void ColoredMesh::Upload() {
    // Made on the first Upload and not in the constructor, so triangles can be gathered before a
    // context exists.
    if (!_vertexArray) {
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_buffer);
    }
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_floats.size() * sizeof(float)), _floats.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // Counted before the array is emptied: one quad is 36 floats, so 6 vertices.
    _vertices = static_cast<GLsizei>(_floats.size() / kFloatsPerVertex);
    _floats = {};
}

void ColoredMesh::Draw() const {
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, _vertices);
}
