// The sky lies on the far plane and is drawn after the opaque meshes, so the depth test skips
// every pixel they cover; the view ray is interpolated from the corners.
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
