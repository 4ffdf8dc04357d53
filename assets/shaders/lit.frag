// Variants: TEXTURED multiplies in the main texture, FOG mixes in the fog colour by distance.
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG
in vec3 vWorld;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
#endif
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
#ifdef TEXTURED
    c *= texture(uTex, vUv);
#endif
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
#ifdef FOG
    float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
    fragColor = c;
}
