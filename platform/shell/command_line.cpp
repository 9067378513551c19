// Splitting and quoting command lines by the device's rules.
#include "shell/command_line.h"

std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
    std::vector<std::u16string> args;
    size_t i = 0, n = line.size();
    while (true) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
        if (i >= n) break;
        std::u16string arg;
        bool quoted = false;
        // A quote that is never closed groups everything up to the end of the line.
        while (i < n && (quoted || (line[i] != u' ' && line[i] != u'\t'))) {
            if (line[i] == u'\\') {
                size_t slashes = 0;
                while (i < n && line[i] == u'\\') ++slashes, ++i;
                // Before a quote, three backslashes give one backslash and a literal quote. Two
                // give one backslash, and the quote stays unread for the next turn, which opens or
                // closes the group.
                if (i < n && line[i] == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg.push_back(u'"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
            } else if (line[i] == u'"') {
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg.push_back(u'"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(line[i++]);
            }
        }
        // Pushed even when empty, so that "" on the line yields an empty argument.
        args.push_back(std::move(arg));
    }
    return args;
}

std::u16string QuoteArgument(const std::u16string& argument) {
    // An empty argument must be quoted or it would vanish when split. Backslashes alone need no
    // quoting, as no quote follows them.
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) return argument;
    std::u16string out = u"\"";
    size_t slashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        // One backslash before a quote becomes three, which SplitCommandLine reads back as one
        // backslash and a literal quote.
        if (c == u'"') out.append(slashes * 2 + 1, u'\\');
        else out.append(slashes, u'\\');
        slashes = 0;
        out.push_back(c);
    }
    // The closing quote follows these, so they are doubled; otherwise an argument ending in a
    // backslash would turn that quote into a literal one.
    out.append(slashes * 2, u'\\');
    out.push_back(u'"');
    return out;
}

size_t EndOfFirstArgument(const std::u16string& line) {
    size_t i = 0, n = line.size();
    bool quoted = false;
    while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
    for (; i < n && (quoted || (line[i] != u' ' && line[i] != u'\t')); ++i) {
        if (line[i] == u'"') quoted = !quoted;
    }
    while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
    // For "a b" x, quotes included, this is 6, the index of x; with nothing after the first
    // argument it is the line's length.
    return i;
}
