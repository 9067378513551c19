// Help files are small HTML documents in \Windows; a topic names one and an
// anchor in it: "file:NAME.htm#anchor".
#pragma once

#include <string>

struct HelpTopic {
    std::u16string file;    // device path below \Windows
    std::string anchor;     // empty: the whole file
};

// False for a topic not of the form "file:NAME#anchor" or one whose name
// would leave \Windows.
bool ParseTopic(const std::u16string& topic, HelpTopic* out);
// The readable text of an HTML document from the anchor on (from the start
// when there is no anchor; empty when the anchor is not in it).
std::u16string HelpTextFrom(const std::string& html, const std::string& anchor);
