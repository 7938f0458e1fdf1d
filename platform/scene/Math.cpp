/*
 * Turns hex colour codes into floats and inverts or builds 2D affine matrices; the parser and the
 * inversion report unusable input by returning false.
 */
#include "platform/scene/Math.h"

#include <cstring>

namespace vx {

namespace {
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::FromHex(const char* hex, Color& out) {
    if (!hex || hex[0] != '#') return false;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 1 and stays so for six digits: "#FF8000" gives 1, 128/255, 0, 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool Affine::Invert(Affine& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    // The translation is undone through the already inverted matrix, so out must not be this
    // object: scale 2 with tx 10 gives a 0.5 and tx -5.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Affine Affine::RotateDeg(float deg) {
    float r = deg * 0.017453292519943295f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace vx
