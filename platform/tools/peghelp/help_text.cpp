#include "peghelp/help_text.h"

#include <ctype.h>
#include <stdlib.h>
#include <strings.h>

#include "kernel/text.h"

namespace {

// Where the element that carries the anchor (name="x" or id="x") begins.
size_t FindAnchor(const std::string& html, const std::string& anchor) {
    for (const char* attribute : {"name=", "id="}) {
        for (const char* quote : {"\"", "'"}) {
            std::string wanted = std::string(attribute) + quote + anchor + quote;
            for (size_t at = html.find(wanted); at != std::string::npos; at = html.find(wanted, at + 1)) {
                // The attribute must belong to a tag, and be a whole attribute name.
                size_t open = html.rfind('<', at), close = html.rfind('>', at);
                if (open == std::string::npos || (close != std::string::npos && close > open)) continue;
                if (at > 0 && (isalnum(static_cast<unsigned char>(html[at - 1])) || html[at - 1] == '-')) continue;
                return open;
            }
        }
    }
    return std::string::npos;
}

bool IsBreakTag(const std::string& name) {
    static const char* breaks[] = {"br", "p", "/p", "div", "/div", "li", "tr", "/tr", "h1", "/h1", "h2", "/h2",
                                   "h3", "/h3", "h4", "/h4", "/li", "ul", "/ul", "ol", "/ol", "table", "/table"};
    for (const char* b : breaks)
        if (strcasecmp(name.c_str(), b) == 0) return true;
    return false;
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

std::u16string HelpTextFrom(const std::string& html, const std::string& anchor) {
    size_t start = 0;
    if (!anchor.empty()) {
        start = FindAnchor(html, anchor);
        if (start == std::string::npos) return u"";
    }
    std::string text;
    bool space = false;
    auto emit = [&](char c) {
        if (c == '\n') {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            if (text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0) text += '\n';
            space = false;
        } else if (isspace(static_cast<unsigned char>(c))) {
            space = !text.empty() && text.back() != '\n';
        } else {
            if (space) text += ' ';
            space = false;
            text += c;
        }
    };
    bool skipping = false;  // inside <script> or <style>, or the head
    for (size_t i = start; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/", tag[0] == '/' ? 1 : 0));
            if (!strcasecmp(name.c_str(), "script") || !strcasecmp(name.c_str(), "style") ||
                !strcasecmp(name.c_str(), "head"))
                skipping = true;
            if (!strcasecmp(name.c_str(), "/script") || !strcasecmp(name.c_str(), "/style") ||
                !strcasecmp(name.c_str(), "/head"))
                skipping = false;
            if (!skipping && IsBreakTag(name)) emit('\n');
            i = end;
            continue;
        }
        if (skipping) continue;
        if (c == '&') {
            size_t end = html.find(';', i);
            if (end != std::string::npos && end - i <= 10) {
                std::string decoded;
                AppendEntity(html.substr(i + 1, end - i - 1), &decoded);
                for (char d : decoded) emit(d);
                i = end;
                continue;
            }
        }
        emit(c);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    size_t first = text.find_first_not_of('\n');
    return FromUtf8(first == std::string::npos ? "" : text.substr(first));
}
