// Reading a help file: the topic's file and anchor, and the HTML taken apart
// into the blocks the viewer lays out.
#include "peghelp/help_text.h"

#include <ctype.h>
#include <stdlib.h>
#include <strings.h>

#include "kernel/text.h"

namespace {

constexpr size_t kMaxEntity = 10;  // "&#x10FFFF;" is the longest one read

bool IsBlank(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// The name of the tag that opens at `open` ("p", "/p", "br"), without its attributes.
std::string TagName(const std::string& html, size_t open) {
    size_t first = open + 1 < html.size() && html[open + 1] == '/' ? open + 2 : open + 1;
    size_t end = html.find_first_of(" \t\r\n/>", first);
    return html.substr(open + 1, (end == std::string::npos ? html.size() : end) - open - 1);
}

// Where the element that carries the anchor (name="x" or id="x") begins.
// Each form is one pass over the file, keeping the last '<' and '>' seen.
size_t FindAnchor(const std::string& html, const std::string& anchor) {
    for (const char* attribute : {"name=", "id="}) {
        for (const char* quote : {"\"", "'"}) {
            std::string wanted = std::string(attribute) + quote + anchor + quote;
            size_t scanned = 0, open = std::string::npos, close = std::string::npos;
            for (size_t at = html.find(wanted); at != std::string::npos; at = html.find(wanted, at + 1)) {
                for (; scanned < at; ++scanned) {
                    if (html[scanned] == '<') open = scanned;
                    if (html[scanned] == '>') close = scanned;
                }
                // The attribute must belong to a tag, and be a whole attribute name.
                if (open == std::string::npos || (close != std::string::npos && close > open)) continue;
                if (at > 0 && (isalnum(static_cast<unsigned char>(html[at - 1])) || html[at - 1] == '-')) continue;
                return open;
            }
        }
    }
    return std::string::npos;
}

void AppendEntity(const std::string& entity, std::string* out) {
    if (entity == "amp") *out += '&';
    else if (entity == "lt") *out += '<';
    else if (entity == "gt") *out += '>';
    else if (entity == "quot") *out += '"';
    else if (entity == "apos") *out += '\'';
    else if (entity == "nbsp") *out += ' ';
    else if (!entity.empty() && entity[0] == '#') {
        unsigned long code = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                                 ? strtoul(entity.c_str() + 2, nullptr, 16)
                                 : strtoul(entity.c_str() + 1, nullptr, 10);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        std::u16string wide;
        if (code >= 0x10000) {
            wide += char16_t(0xD800 + ((code - 0x10000) >> 10));
            wide += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += char16_t(code);
        }
        *out += ToUtf8(wide);
    } else {
        *out += "&" + entity + ";";
    }
}

bool Is(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }

// Text as it runs in a block: blanks of the file are one space, none at
// either end of a line.
class BlockText {
public:
    void Add(char c) {
        if (IsBlank(c)) {
            space_ = !text_.empty() && text_.back() != '\n';
            return;
        }
        if (space_) text_ += ' ';
        space_ = false;
        text_ += c;
    }
    void Break() {
        text_ += '\n';
        space_ = false;
    }
    // The block's text so far, cleared for the next block.
    std::string Take() {
        size_t first = text_.find_first_not_of('\n');
        std::string out = first == std::string::npos ? "" : text_.substr(first);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        text_.clear();
        space_ = false;
        return out;
    }

private:
    std::string text_;
    bool space_ = false;
};

// Walks the markup from `start`: each tag goes to onTag(name), each
// character of text (entities decoded) to onText; script, style, the title
// and the head hold no text. A tag cut off at the end of the file ends the walk.
template <class OnTag, class OnText>
void WalkMarkup(const std::string& html, size_t start, OnTag onTag, OnText onText) {
    bool skipping = false;
    for (size_t i = start; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            if (end == std::string::npos) return;
            std::string name = TagName(html, i);
            if (Is(name, "script") || Is(name, "style") || Is(name, "head") || Is(name, "title")) skipping = true;
            if (Is(name, "/script") || Is(name, "/style") || Is(name, "/head") || Is(name, "/title"))
                skipping = false;
            if (!skipping) onTag(name);
            i = end;
            continue;
        }
        if (skipping) continue;
        if (c == '&') {
            size_t end = i + 1;
            while (end < html.size() && end - i <= kMaxEntity && html[end] != ';' && html[end] != '<') ++end;
            if (end < html.size() && html[end] == ';' && end - i <= kMaxEntity) {
                std::string decoded;
                AppendEntity(html.substr(i + 1, end - i - 1), &decoded);
                for (char d : decoded) onText(d);
                i = end;
                continue;
            }
        }
        onText(c);
    }
}

std::u16string TitleOf(const std::string& html) {
    // Found without regard to case; the head is only looked at up to <body>.
    std::string lower = html;
    for (auto& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
    size_t body = lower.find("<body");
    size_t open = lower.find("<title", 0);
    if (open == std::string::npos || (body != std::string::npos && open > body)) return u"";
    open = lower.find('>', open);
    if (open == std::string::npos) return u"";
    size_t close = lower.find("</title", open);
    std::string inner = html.substr(open + 1, (close == std::string::npos ? html.size() : close) - open - 1);
    BlockText text;
    WalkMarkup(inner, 0, [](const std::string&) {}, [&](char c) { text.Add(c); });
    return FromUtf8(text.Take());
}

HelpBlockKind KindOfOpeningTag(const std::string& name, HelpBlockKind current) {
    if (Is(name, "h1")) return HelpBlockKind::Heading1;
    if (Is(name, "h2")) return HelpBlockKind::Heading2;
    if (Is(name, "h3") || Is(name, "h4") || Is(name, "h5") || Is(name, "h6")) return HelpBlockKind::Heading3;
    if (Is(name, "li")) return HelpBlockKind::ListItem;
    // A paragraph inside a list item goes on as the item.
    if ((Is(name, "p") || Is(name, "div")) && current == HelpBlockKind::ListItem) return current;
    return HelpBlockKind::Paragraph;
}

bool EndsBlock(const std::string& name) {
    static const char* ends[] = {"p",  "/p",  "div", "/div", "li", "/li", "ul", "/ul", "ol",    "/ol",    "tr",
                                 "/tr", "h1", "/h1", "h2",   "/h2", "h3",  "/h3", "h4", "/h4", "h5", "/h5",
                                 "h6", "/h6", "table", "/table", "body", "/body", "dl", "/dl", "dt", "dd"};
    for (const char* e : ends)
        if (Is(name, e)) return true;
    return false;
}


// An anchor inside a heading or a list item ("<h2><a name=...>") starts
// with the block that holds it, so that the block keeps its kind.
size_t WithItsBlock(const std::string& html, size_t anchorTag) {
    size_t before = anchorTag;
    while (before > 0 && IsBlank(html[before - 1])) --before;
    if (before == 0 || html[before - 1] != '>') return anchorTag;
    size_t open = html.rfind('<', before - 1);
    if (open == std::string::npos) return anchorTag;
    std::string name = TagName(html, open);
    if (name.empty() || name[0] == '/' || !EndsBlock(name)) return anchorTag;
    return open;
}

}  // namespace

bool ParseTopic(const std::u16string& topic, HelpTopic* out) {
    const std::u16string prefix = u"file:";
    if (topic.compare(0, prefix.size(), prefix) != 0) return false;
    std::u16string rest = topic.substr(prefix.size());
    size_t hash = rest.find(u'#');
    std::u16string name = rest.substr(0, hash);
    if (name.empty() || name.find_first_of(u"\\/:") != std::u16string::npos || name == u"." || name == u"..")
        return false;
    out->file = u"\\Windows\\" + name;
    out->anchor = hash == std::u16string::npos ? "" : ToUtf8(rest.substr(hash + 1));
    return true;
}

bool ReadHelpDocument(const std::string& html, const std::string& anchor, HelpDocument* out) {
    out->title = TitleOf(html);
    out->blocks.clear();
    size_t start = 0;
    if (!anchor.empty()) {
        start = FindAnchor(html, anchor);
        if (start == std::string::npos) return false;
        start = WithItsBlock(html, start);
    }
    BlockText text;
    HelpBlockKind kind = HelpBlockKind::Paragraph;
    auto flush = [&] {
        std::string done = text.Take();
        if (!done.empty()) out->blocks.push_back({kind, FromUtf8(done)});
    };
    WalkMarkup(
        html, start,
        [&](const std::string& name) {
            if (Is(name, "br")) {
                text.Break();
            } else if (EndsBlock(name)) {
                flush();
                kind = name[0] == '/' ? (Is(name, "/p") || Is(name, "/div") ? kind : HelpBlockKind::Paragraph)
                                      : KindOfOpeningTag(name, kind);
                if (Is(name, "/li") || Is(name, "/ul") || Is(name, "/ol")) kind = HelpBlockKind::Paragraph;
            }
        },
        [&](char c) { text.Add(c); });
    flush();
    return true;
}
