// The help viewer's topics and the document it takes from a help file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "kernel/text.h"
#include "peghelp/help_text.h"

namespace {

// The blocks as one line each: "#" to "###" for headings, "*" for list items.
std::string Outline(const HelpDocument& document) {
    std::string out;
    for (const HelpBlock& block : document.blocks) {
        const char* marks[] = {"", "# ", "## ", "### ", "* "};
        out += std::string(marks[int(block.kind)]) + ToUtf8(block.text) + "|";
    }
    return out;
}

std::string OutlineFrom(const std::string& html, const std::string& anchor) {
    HelpDocument document;
    if (!ReadHelpDocument(html, anchor, &document)) return "<no anchor>";
    return Outline(document);
}

}  // namespace

TEST(HelpTopic, ParsesFileAndAnchorAndRefusesPathsOutOfWindows) {
    HelpTopic t;
    ASSERT_TRUE(ParseTopic(u"file:kivra.htm#Main_Contents", &t));
    EXPECT_EQ(t.file, u"\\Windows\\kivra.htm");
    EXPECT_EQ(t.anchor, "Main_Contents");
    ASSERT_TRUE(ParseTopic(u"file:kivra.htm", &t));
    EXPECT_EQ(t.anchor, "");
    for (const char16_t* bad : {u"kivra.htm#x", u"file:#x", u"file:..\\secret.htm#x", u"file:a/b.htm", u"file:.."})
        EXPECT_FALSE(ParseTopic(bad, &t)) << std::string(bad, bad + 8).c_str();
}

TEST(HelpDocument, BlocksFromTheAnchorOnWithTheirKinds) {
    const std::string html =
        "<html><head><title>The\n  Help</title><style>p{}</style></head><body>"
        "<h1><a name=\"Main_Contents\">Orbilo</a></h1><p>Tap the start&nbsp;button &amp;\n   pick\nan item.</p>"
        "<ul>\n<li>Refresh: reads\n the folder.</li>\n<li><p>Exit</p></li></ul>"
        "<h2 id='general'>General</h2><p>Folder:<br>the menu&#39;s   root</p>"
        "<h3>Deeper</h3>"
        "<p><a name=\"about\"></a>About &#x263A;</p></body></html>";
    struct Case {
        const char* anchor;
        const char* outline;
    } cases[] = {
        {"Main_Contents",
         "# Orbilo|Tap the start button & pick an item.|* Refresh: reads the folder.|* Exit|## General|"
         "Folder:\nthe menu's root|### Deeper|About \u263A|"},
        {"general", "## General|Folder:\nthe menu's root|### Deeper|About \u263A|"},  // a heading stays one
        {"about", "About \u263A|"},
        {"", "# Orbilo|"},  // from the start: the head is no text (only the first block checked)
        {"missing", "<no anchor>"},
    };
    for (const Case& c : cases) {
        std::string outline = OutlineFrom(html, c.anchor);
        if (!*c.anchor) outline = outline.substr(0, outline.find('|') + 1);
        EXPECT_EQ(outline, c.outline) << c.anchor;
    }
    HelpDocument document;
    ASSERT_TRUE(ReadHelpDocument(html, "about", &document));
    EXPECT_EQ(document.title, u"The Help");  // blanks of the file made one space
}

TEST(HelpDocument, MarkupThatEndsEarlyOrOnlyLooksLikeAnAnchor) {
    EXPECT_EQ(OutlineFrom("<p>name=\"x\" here</p>", "x"), "<no anchor>");  // a name in running text
    EXPECT_EQ(OutlineFrom("<p id=\"a\">ok</p><b", "a"), "ok|");           // a tag cut off ends the text
    EXPECT_EQ(OutlineFrom("<p>a &amp b &#9999999; c &unknown;</p>", ""), "a &amp b \uFFFD c &unknown;|");
    EXPECT_EQ(OutlineFrom("<title>Only a title", ""), "");
    HelpDocument document;
    ASSERT_TRUE(ReadHelpDocument("<body><title>late</title><p>x</p>", "", &document));
    EXPECT_EQ(document.title, u"");  // a title in the body is no title
}

// Every topic the programs' Help commands open is in the help file they
// ship, and starts with its heading.
TEST(HelpDocument, TheShippedHelpFileHoldsEveryTopicOfThePrograms) {
    std::ifstream in(std::string(ORBILO_SOURCE_DIR) + "/res/help/kivra.htm", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* anchor;
        const char16_t* heading;
    } topics[] = {{"Main_Contents", u"Orbilo"}, {"general", u"General"}, {"blenk", u"Blenk"}, {"about", u"About"}};
    for (const auto& topic : topics) {
        HelpDocument document;
        ASSERT_TRUE(ReadHelpDocument(html, topic.anchor, &document)) << topic.anchor;
        ASSERT_FALSE(document.blocks.empty());
        EXPECT_EQ(document.blocks[0].text, topic.heading) << topic.anchor;
        EXPECT_NE(document.blocks[0].kind, HelpBlockKind::Paragraph) << topic.anchor;
        EXPECT_EQ(document.title, u"Orbilo Help");
    }
}
