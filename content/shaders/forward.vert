#version 330 core
// Lit and unlit surfaces: meshes and world sprites. The variant's defines (see forward.frag)
// drop the outputs it does not read.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;

// The depth pre-pass (depth.vert) computes the same position: the colour pass tests equal.
invariant gl_Position;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
#if SHADOW
out vec4 vShadowPos;
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
#if SHADOW
  vShadowPos = uShadowMatrix * world;
#endif
  gl_Position = uViewProj * world;
}
