#version 330 core
// Lit and unlit surfaces: meshes and world sprites.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
  vShadowPos = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
