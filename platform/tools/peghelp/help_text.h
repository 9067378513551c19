// Help files are small HTML documents in \Windows; a topic names one and an
// anchor in it: "file:NAME.htm#anchor". The viewer shows a document as
// blocks (headings, paragraphs, list items) whose text it reflows itself.
#pragma once

#include <string>
#include <vector>

struct HelpTopic {
    std::u16string file;    // device path below \Windows
    std::string anchor;     // empty: the whole file
};

// False for a topic not of the form "file:NAME#anchor" or one whose name
// would leave \Windows.
bool ParseTopic(const std::u16string& topic, HelpTopic* out);

enum class HelpBlockKind { Paragraph, Heading1, Heading2, Heading3, ListItem };

struct HelpBlock {
    HelpBlockKind kind;
    std::u16string text;  // blanks and the file's line breaks made single spaces; "\n" only for <br>
};

struct HelpDocument {
    std::u16string title;  // of <title>, or empty
    std::vector<HelpBlock> blocks;
};

// The document's title and its blocks from the anchor on (from the start
// when there is no anchor). False when the anchor is not in it. The work is
// linear in the size of the file.
bool ReadHelpDocument(const std::string& html, const std::string& anchor, HelpDocument* out);
