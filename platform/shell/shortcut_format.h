// The device's shortcut file: text "N#target", N the number of characters
// of the target, the target a path (quoted when it holds blanks) that may be
// followed by arguments.
#pragma once

#include <string>

// The target of a shortcut file's content. Files from real devices are read
// as they come: a trailing CR/LF is dropped, and the target runs to the end
// of the first line whatever N says (N is often wrong in hand-made files).
// Bytes are UTF-8 when they are valid UTF-8, else single-byte Latin-1; a
// UTF-16 file with its byte-order mark is read too. False when the content
// is not a shortcut: no digits before '#', or an empty target.
bool ParseShortcut(const std::string& content, std::u16string* target);
// The content that SHCreateShortcut writes: N#target in UTF-8, no newline.
std::string FormatShortcut(const std::u16string& target);

// A target split into the program (or document) and the arguments after it:
// a quoted part is the path; else the whole text up to the first blank when
// the text itself is no existing path.
struct ShortcutCommand {
    std::u16string path;
    std::u16string arguments;
};
ShortcutCommand SplitShortcutTarget(const std::u16string& target, bool (*exists)(const std::u16string&));
