// DrawTextW: prefix underlines, line breaking at words, alignment in the
// rectangle, an ellipsis for a line that does not fit, and DT_CALCRECT.
#include <string>
#include <vector>

#include "gdi/pixels.h"
#include "gdi/text_run.h"
#include "kernel/entry_guard.h"

namespace {
struct Line {
    std::u16string text;
    int underline = -1;  // unit index within the line, or -1
    int width = 0;
};

// Removes '&' prefixes: "&&" is one '&', "&x" underlines x.
std::u16string StripPrefixes(const std::u16string& in, std::vector<int>* underlined) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 >= in.size()) break;
            ++i;
            if (in[i] != u'&') underlined->push_back(int(out.size()));
        }
        out += in[i];
    }
    return out;
}

// Breaks a paragraph into lines no wider than `width`, at blanks; a single
// word that is wider stays whole (it is clipped, as on the device).
void WrapParagraph(FontFace* face, const std::u16string& para, int offset, int width, std::vector<Line>* lines,
                   std::vector<int>* starts) {
    size_t start = 0;
    if (para.empty()) {
        lines->push_back(Line{});
        starts->push_back(offset);
        return;
    }
    while (start < para.size()) {
        size_t end = start, lastBreak = std::u16string::npos;
        std::vector<int> partial(para.size() - start + 1);
        MeasureRun(face, para.data() + start, int(para.size() - start), partial.data());
        while (end < para.size() && partial[end - start] <= width) ++end;
        if (end < para.size()) {
            for (size_t k = end; k > start; --k)
                if (para[k] == u' ') {
                    lastBreak = k;
                    break;
                }
            if (lastBreak == std::u16string::npos) {
                // The first word does not fit: keep it whole up to its blank.
                size_t blank = para.find(u' ', start);
                end = blank == std::u16string::npos ? para.size() : blank;
            } else {
                end = lastBreak;
            }
        }
        if (end == start) end = start + 1;
        lines->push_back(Line{para.substr(start, end - start)});
        starts->push_back(offset + int(start));
        start = end;
        while (start < para.size() && para[start] == u' ') ++start;
    }
}

// Cuts a line to fit `width` with "..." at its end.
void AddEllipsis(FontFace* face, Line* line, int width) {
    static const std::u16string dots = u"...";
    int dotsWidth = MeasureRun(face, dots.data(), 3);
    std::vector<int> partial(line->text.size() + 1);
    MeasureRun(face, line->text.data(), int(line->text.size()), partial.data());
    size_t keep = 0;
    while (keep < line->text.size() && partial[keep] + dotsWidth <= width) ++keep;
    line->text = line->text.substr(0, keep) + dots;
    if (line->underline >= int(keep)) line->underline = -1;
}
}  // namespace

extern "C" int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return GuardEntry(0, [&]() -> int {
        DeviceContext* dc = DCFromHandle(handle);
        if (!dc || !text || !rect) return 0;
        FontFace* face = FaceOf(*dc);
        int n = count;
        if (n < 0)
            for (n = 0; text[n];) ++n;
        std::u16string source(text, size_t(n));
        if (format & DT_EXPANDTABS) {
            std::u16string expanded;
            for (char16_t c : source)
                expanded += c == u'\t' ? std::u16string(8 - expanded.size() % 8, u' ') : std::u16string(1, c);
            source = expanded;
        }
        std::vector<int> underlined;
        std::u16string shown = format & DT_NOPREFIX ? source : StripPrefixes(source, &underlined);
        // Work in a copy held within +-2^28, so the arithmetic below cannot overflow.
        auto held = [](LONG v) { return v < -(1 << 28) ? LONG(-(1 << 28)) : (v > (1 << 28) ? LONG(1 << 28) : v); };
        RECT box{held(rect->left), held(rect->top), held(rect->right), held(rect->bottom)};
        int width = box.right - box.left;

        std::vector<Line> lines;
        std::vector<int> starts;  // offset of each line in `shown`
        if (format & DT_SINGLELINE) {
            lines.push_back(Line{shown});
            starts.push_back(0);
        } else {
            size_t pos = 0;
            while (true) {
                size_t nl = shown.find_first_of(u"\r\n", pos);
                std::u16string para = shown.substr(pos, nl == std::u16string::npos ? std::u16string::npos : nl - pos);
                if (format & DT_WORDBREAK)
                    WrapParagraph(face, para, int(pos), width, &lines, &starts);
                else {
                    lines.push_back(Line{para});
                    starts.push_back(int(pos));
                }
                if (nl == std::u16string::npos) break;
                pos = nl + (shown[nl] == u'\r' && nl + 1 < shown.size() && shown[nl + 1] == u'\n' ? 2 : 1);
                if (pos >= shown.size()) break;
            }
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            for (int u : underlined)
                if (u >= starts[i] && u < starts[i] + int(lines[i].text.size())) lines[i].underline = u - starts[i];
            lines[i].width = MeasureRun(face, lines[i].text.data(), int(lines[i].text.size()));
        }
        if (format & DT_END_ELLIPSIS) {
            Line& last = lines.back();
            if (last.width > width) {
                AddEllipsis(face, &last, width);
                last.width = MeasureRun(face, last.text.data(), int(last.text.size()));
            }
        }

        int lineHeight = face->ascent + face->descent;
        int total = lineHeight * int(lines.size());
        if (format & DT_CALCRECT) {
            int widest = 0;
            for (const Line& line : lines) widest = line.width > widest ? line.width : widest;
            rect->right = box.left + widest;
            rect->bottom = box.top + total;
            return total;
        }

        int y = box.top;
        if (format & DT_SINGLELINE) {
            if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - lineHeight) / 2;
            else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
        }
        RECT clip = format & DT_NOCLIP ? EffectiveClip(*dc) : ToSurface(*dc, box);
        bool underlineAll = dc->font && dc->font->logFont.lfUnderline;
        bool strike = dc->font && dc->font->logFont.lfStrikeOut;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            int x = box.left;
            if (format & DT_CENTER) x = box.left + (width - line.width) / 2;
            else if (format & DT_RIGHT) x = box.right - line.width;
            int ly = y + int(i) * lineHeight;
            int sx = AddClamped(x, dc->origin.x), sy = AddClamped(ly, dc->origin.y);
            if (dc->bkMode == OPAQUE)
                FillSurfaceRect(*dc, Intersect(RECT{sx, sy, sx + line.width, sy + lineHeight}, clip),
                                PixelFromColor(dc->bkColor));
            DrawRun(*dc, face, sx, sy, line.text.data(), int(line.text.size()), clip, underlineAll, strike, line.underline);
        }
        if (format & DT_SINGLELINE && format & (DT_VCENTER | DT_BOTTOM)) return y - box.top + total;
        return total;
    });
}
