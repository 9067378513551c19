// Scaling and blending of images with an alpha channel.
#include "gdi/argb.h"

#include "gdi/pixels.h"

std::vector<uint32_t> ScaleArgb(const uint32_t* argb, int width, int height, int newWidth, int newHeight) {
    std::vector<uint32_t> out(size_t(newWidth) * newHeight, 0);
    if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return out;
    for (int ny = 0; ny < newHeight; ++ny) {
        int y0 = int(int64_t(ny) * height / newHeight);
        int y1 = int(int64_t(ny + 1) * height / newHeight);
        if (y1 <= y0) y1 = y0 + 1;
        for (int nx = 0; nx < newWidth; ++nx) {
            int x0 = int(int64_t(nx) * width / newWidth);
            int x1 = int(int64_t(nx + 1) * width / newWidth);
            if (x1 <= x0) x1 = x0 + 1;
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    uint32_t p = argb[size_t(y) * width + x];
                    uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            }
            uint32_t value = 0;
            if (a > 0) {
                value = uint32_t((a + n / 2) / n) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a);
            }
            out[size_t(ny) * newWidth + nx] = value;
        }
    }
    return out;
}

void BlendArgb(DeviceContext& dc, int x, int y, const uint32_t* argb, int width, int height) {
    int left = AddClamped(x, dc.origin.x), top = AddClamped(y, dc.origin.y);
    RECT target{left, top, left + width, top + height};
    RECT r = Intersect(target, EffectiveClip(dc));
    for (int sy = r.top; sy < r.bottom; ++sy) {
        uint32_t* row = SurfaceRow(dc.surface, sy);
        const uint32_t* src = argb + size_t(sy - target.top) * width;
        for (int sx = r.left; sx < r.right; ++sx) {
            uint32_t p = src[sx - target.left];
            row[sx] = Blend(row[sx], p, p >> 24);
        }
    }
}
