#version 330 core
// Depth only: the camera's pre-pass and the torch's shadow map. The position is computed
// exactly as forward.vert does, so the colour pass finds the same depths.
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
}
