// The help viewer's topics and the text it takes from a help file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "peghelp/help_text.h"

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

TEST(HelpText, TakesTheTextFromTheAnchorOn) {
    const std::string html =
        "<html><head><title>T</title><style>p{}</style></head><body>"
        "<h1><a name=\"Main_Contents\">Orbilo</a></h1><p>Tap the start&nbsp;button &amp; pick.</p>"
        "<h2 id='general'>General</h2><p>Folder:<br>the menu&#39;s   root</p>"
        "<p><a name=\"about\"></a>About &#x263A;</p></body></html>";
    // Blocks are set apart by a blank line; a line break is one new line.
    EXPECT_EQ(HelpTextFrom(html, "Main_Contents"),
              u"Orbilo\n\nTap the start button & pick.\n\nGeneral\n\nFolder:\nthe menu's root\n\nAbout \u263A");
    EXPECT_EQ(HelpTextFrom(html, "general"), u"General\n\nFolder:\nthe menu's root\n\nAbout \u263A");
    EXPECT_EQ(HelpTextFrom(html, "about"), u"About \u263A");
    EXPECT_EQ(HelpTextFrom(html, "missing"), u"");
    EXPECT_EQ(HelpTextFrom(html, "").substr(0, 6), u"Orbilo");  // the head is not text
    // A name in running text is no anchor.
    EXPECT_EQ(HelpTextFrom("<p>name=\"x\" here</p>", "x"), u"");
    // A tag cut off at the end of the file ends the text.
    EXPECT_EQ(HelpTextFrom("<p id=\"a\">ok</p><b", "a"), u"ok");
}

// Every topic the programs' Help commands open is in the help file they ship.
TEST(HelpText, TheShippedHelpFileHoldsEveryTopicOfThePrograms) {
    std::ifstream in(std::string(ORBILO_SOURCE_DIR) + "/res/help/kivra.htm", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* anchor;
        const char16_t* heading;
    } topics[] = {{"Main_Contents", u"Orbilo"}, {"general", u"General"}, {"blenk", u"Blenk"}, {"about", u"About"}};
    for (const auto& topic : topics) {
        const std::u16string text = HelpTextFrom(html, topic.anchor);
        EXPECT_EQ(text.substr(0, std::u16string(topic.heading).size()), topic.heading) << topic.anchor;
    }
}
