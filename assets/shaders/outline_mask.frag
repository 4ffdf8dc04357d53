flat in vec4 vMask;
out vec4 fragColor;
void main() { fragColor = vMask; }
