// The site's own pages and the HTML Help project: contents, keyword index, list pages, the
// browse sequence, bitmaps, and the files the HTML Help compiler reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include "SiteFixture.h"

#include "TempDir.h"
#include "html/KeywordPages.h"
#include "html/Keywords.h"
#include "html/SearchIndex.h"
#include "platform/Errors.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace {

using html_test::BuildSite;
using html_test::Document;
using html_test::MainOf;
using html_test::Topic;
using scrivet::html::ContentsEntry;

// Unit U with class C (members M1 and M2, browse sequence); a second document with a routine
// R whose K keywords share "Shared" with M1; a non-ASCII title.
class SmallProjectTest : public testing::Test {
 protected:
  // Builds the site anew for each test, since gtest creates a fixture object per test. Ids, titles
  // and keywords differ on purpose in places, so that the tests can tell which of them a page
  // shows.
  SmallProjectTest() {
    // All four topics are in the browse group "auto", whose order is the order of the topics in
    // the document. The u umlaut is written as an RTF escape here and as UTF-8 in the contents
    // entries below.
    const std::string a = Document(
        Topic("U", "U unit", "u\\par", "K{\\footnote U unit}+{\\footnote auto}") +
        Topic("C", "C class", "c\\par", "K{\\footnote C;C class}+{\\footnote auto}") +
        Topic("C_M1", "C.M1 method", "m\\par", "K{\\footnote M1;Shared}+{\\footnote auto}") +
        Topic("C_M2", "C.M2 \\'fcber", "m\\par", "K{\\footnote M2}+{\\footnote auto}"));
    // The keyword is "shared" in lower case, against "Shared" in the first document, to show that
    // the index joins the two. The browse group "other" has this one topic.
    const std::string b = Document(
        Topic("R", "R routine", "r\\par", "K{\\footnote shared;R}+{\\footnote other:0001}"));
    // An entry is a level, a text and a topic id; an empty id makes a book without a topic. "c_m1"
    // finds the topic C_M1 despite its case. "R & routine" is not the topic's title, so pages made
    // from the contents can be told from those made from titles. The literal is split before "ber"
    // because b and e are hex digits and would be read into the \xBC escape.
    site_ = BuildSite({a, b}, {{1, "U unit", ""},
                               {2, "U unit", "U"},
                               {2, "C class", ""},
                               {3, "C class", "C"},
                               {3, "C.M1 method", "c_m1"},
                               {3,
                                "C.M2 \xC3\xBC"
                                "ber",
                                "C_M2"},
                               {2, "R & routine", "R"}});
  }
  // The files by path. Reading a path with operator[] adds an empty entry when it is absent, so a
  // check that a file does not exist should use count or the list of names.
  std::map<std::string, std::string> site_;
};

TEST_F(SmallProjectTest, WritesEveryFileOutsideTopicsBesideTheTopicPages) {
  std::vector<std::string> names;
  // The map iterates in byte order of the paths, so the expected list is sorted too:
  // "keywords-m.html" precedes "keywords.html" because "-" sorts before ".". There is no page for
  // C, as the first letter in use is shown by keywords.html itself.
  for (const auto& [name, bytes] : site_) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "contents/U.html", "help.hhc", "help.hhk", "help.hhp", "index.html",
                       "keywords-m.html", "keywords-r.html", "keywords-s.html", "keywords-u.html",
                       "keywords.html", "scrivet.css", "scrivet.js", "search-1.js", "topics/C.html",
                       "topics/C_M1.html", "topics/C_M2.html", "topics/R.html", "topics/U.html"}));
  // The contents and index of the HTML Help project are excepted because they are written in
  // Windows-1252. In the other files a character beyond ASCII has to be an entity or a script
  // escape.
  for (const auto& [name, bytes] : site_) {
    // The cast matters where char is signed: a byte such as 0xFC would be negative there and pass
    // the comparison with 0x80.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
                name.ends_with(".hhc") || name.ends_with(".hhk"))
        << name << " is not ASCII";
  }
}

// The contents page lists the parts; each part is a page of its own whose books fold. Nothing
// is hidden in the source, so a viewer without scripts and styles shows just the lists.
TEST_F(SmallProjectTest, IndexListsThePartsAndReadsWithoutScripts) {
  // The title "help" is the name of the site, which also names the project files.
  const std::string& index = site_["index.html"];
  EXPECT_NE(index.find("<title>help</title>"), std::string::npos);
  EXPECT_EQ(MainOf(index),
            "<section class=\"contents\">\n<h2>Contents</h2>\n<ul>\n"
            "<li><a href=\"contents/U.html\">U unit</a></li>\n</ul>\n</section>\n"
            "<p><a href=\"keywords.html\">Keyword index</a></p>\n");
  // The page names a search file in an attribute of the script element, so the scripts find the
  // titles without the page listing them.
  EXPECT_NE(index.find("<script src=\"scrivet.js\" data-search=\"search-1.js\"></script>\n"),
            std::string::npos);
  for (const char* absent : {"hidden", "display:none", "<form"}) {
    EXPECT_EQ(index.find(absent), std::string::npos) << absent;
  }
  // The links start with "../" because the page lies in the folder contents. Only the inner book
  // becomes a folding element; the part's own name is the page's heading and not an item of the
  // list. The last item shows the text of the contents entry, not the topic's title "R routine".
  EXPECT_EQ(MainOf(site_["contents/U.html"]),
            "<ul>\n<li><a href=\"../topics/U.html\">U unit</a></li>\n"
            "<li><details><summary><span class=\"book\">C class</span></summary>\n<ul>\n"
            "<li><a href=\"../topics/C.html\">C class</a></li>\n"
            "<li><a href=\"../topics/C_M1.html\">C.M1 method</a></li>\n"
            "<li><a href=\"../topics/C_M2.html\">C.M2 &#252;ber</a></li>\n"
            "</ul>\n</details></li>\n"
            "<li><a href=\"../topics/R.html\">R &amp; routine</a></li>\n</ul>\n");
  EXPECT_NE(site_["contents/U.html"].find("<h1>U unit</h1>"), std::string::npos);
}

TEST_F(SmallProjectTest, SearchIndexHoldsEveryTitle) {
  // One flat array in which a title and its page name, without folder or extension, alternate, in
  // the order of the topics. The titles come from the topics, hence "R routine" without the
  // ampersand of the contents entry.
  EXPECT_EQ(site_["search-1.js"],
            "scrivetSearch.push([\"U unit\",\"U\",\"C class\",\"C\",\"C.M1 method\",\"C_M1\","
            "\"C.M2 \\u00fcber\",\"C_M2\",\"R routine\",\"R\"]);\n");
}

TEST_F(SmallProjectTest, KeywordIndexHasAPagePerLetter) {
  // C is the first letter with keywords, so its section is on keywords.html. A keyword of a single
  // topic links to it directly; one of several topics is plain text above a list of their titles.
  EXPECT_EQ(MainOf(site_["keywords.html"]),
            "<section class=\"keywords\">\n<h2>C</h2>\n<ul>\n"
            "<li><a href=\"topics/C.html\">C</a></li>\n"
            "<li><a href=\"topics/C.html\">C class</a></li>\n"
            "</ul>\n</section>\n");
  // Keywords shared across documents are one entry.
  EXPECT_EQ(MainOf(site_["keywords-s.html"]),
            "<section class=\"keywords\">\n<h2>S</h2>\n<ul>\n"
            "<li><span class=\"keyword\">Shared</span>\n<ul>\n"
            "<li><a href=\"topics/C_M1.html\">C.M1 method</a></li>\n"
            "<li><a href=\"topics/R.html\">R routine</a></li>\n</ul>\n</li>\n"
            "</ul>\n</section>\n");
  // Letters without keywords are shown but switched off. C leads to keywords.html, since no page
  // keywords-c.html exists.
  EXPECT_NE(site_["keywords-s.html"].find(
                "<nav class=\"letters\"><span class=\"off\">A</span> <span class=\"off\">B</span> "
                "<a href=\"keywords.html\">C</a> "),
            std::string::npos);
  // The letter of the current page is marked instead of linked, and the row continues with letters
  // that have pages and letters that do not.
  EXPECT_NE(site_["keywords-s.html"].find("<a href=\"keywords-r.html\">R</a> <strong>S</strong> "
                                          "<span class=\"off\">T</span> "
                                          "<a href=\"keywords-u.html\">U</a> "),
            std::string::npos);
}

TEST_F(SmallProjectTest, BrowseSequenceGivesPreviousAndNextWithinItsGroup) {
  // Cuts out the first navigation bar of a topic page. For a page that does not exist the text is
  // empty and find gives npos, so substr throws and the test fails at once.
  const auto nav = [&](const std::string& page) {
    const std::string& text = site_["topics/" + page + ".html"];
    const size_t start = text.find("<nav");
    return text.substr(start, text.find("</nav>") - start);
  };
  // U is the first topic of its group, so only the next link is live.
  EXPECT_NE(nav("U").find("<span class=\"off\">&lt;&lt; Previous</span> "
                          "<a rel=\"next\" href=\"C.html\">Next &gt;&gt;</a>"),
            std::string::npos);
  // A topic in the middle of the group has both neighbours, and the links carry rel attributes for
  // them.
  EXPECT_NE(nav("C_M1").find("<a rel=\"prev\" href=\"C.html\">&lt;&lt; Previous</a> "
                             "<a rel=\"next\" href=\"C_M2.html\">Next &gt;&gt;</a>"),
            std::string::npos);
  // C_M2 ends the group. R follows it in the input, but a sequence does not run on into another
  // group.
  EXPECT_NE(nav("C_M2").find("<span class=\"off\">Next &gt;&gt;</span>"), std::string::npos);
  // R is alone in its group.
  EXPECT_NE(nav("R").find("<span class=\"off\">&lt;&lt; Previous</span> "
                          "<span class=\"off\">Next &gt;&gt;</span>"),
            std::string::npos);
}

TEST_F(SmallProjectTest, HelpProjectListsEveryFile) {
  // The order of the files is fixed: topics as they come in the documents, then the contents,
  // keyword, search, style and script files. help.hhc and help.hhk are named in the options and
  // the window, not in the file list. The fields of the window definition count by position, so
  // its empty ones between the commas must stay. Lines end in CR LF.
  EXPECT_EQ(site_["help.hhp"],
            "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=help.chm\r\n"
            "Contents file=help.hhc\r\nIndex file=help.hhk\r\nDefault topic=index.html\r\n"
            "Default Window=main\r\nDisplay compile progress=No\r\nFull-text search=Yes\r\n"
            "Binary Index=No\r\nLanguage=0x409 English (United States)\r\nTitle=help\r\n\r\n"
            "[WINDOWS]\r\nmain=\"help\",\"help.hhc\",\"help.hhk\",\"index.html\",\"index.html\","
            ",,,,0x2520,,0x387e,,,,,,,,0\r\n\r\n"
            "[FILES]\r\ntopics/U.html\r\ntopics/C.html\r\ntopics/C_M1.html\r\n"
            "topics/C_M2.html\r\ntopics/R.html\r\nindex.html\r\ncontents/U.html\r\n"
            "keywords.html\r\nkeywords-m.html\r\nkeywords-r.html\r\nkeywords-s.html\r\n"
            "keywords-u.html\r\nsearch-1.js\r\nscrivet.css\r\nscrivet.js\r\n");
}

// Names in Windows-1252 as the viewers read them (one of them drops every entity).
TEST_F(SmallProjectTest, HelpContentsIsASitemapInTheCodePage) {
  // The whole tree is in this one file, not split into parts as on the site. A book has a name but
  // no Local parameter, and its list follows its own item. The u umlaut is the single byte 0xFC
  // here, where the HTML pages have an entity; the literal is split after it so that "be" is not
  // read as more hex digits.
  EXPECT_EQ(site_["help.hhc"],
            "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<HTML><HEAD></HEAD><BODY>\r\n"
            "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
            "</OBJECT>\r\n<UL>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"U unit\"></OBJECT>\r\n"
            "<UL>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"U unit\">"
            "<param name=\"Local\" value=\"topics/U.html\"></OBJECT>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C class\"></OBJECT>\r\n"
            "<UL>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C class\">"
            "<param name=\"Local\" value=\"topics/C.html\"></OBJECT>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C.M1 method\">"
            "<param name=\"Local\" value=\"topics/C_M1.html\"></OBJECT>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C.M2 \xFC"
            "ber\">"
            "<param name=\"Local\" value=\"topics/C_M2.html\"></OBJECT>\r\n"
            "</UL>\r\n"
            "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"R &amp; routine\">"
            "<param name=\"Local\" value=\"topics/R.html\"></OBJECT>\r\n"
            "</UL>\r\n</UL>\r\n</BODY></HTML>\r\n");
}

TEST_F(SmallProjectTest, HelpIndexOffersSharedKeywordsByTitle) {
  // With several topics the keyword's name comes first and is followed by a pair of name and file
  // for each topic, so that the viewer can offer the titles for a choice.
  const std::string& hhk = site_["help.hhk"];
  EXPECT_NE(hhk.find("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Shared\">"
                     "<param name=\"Name\" value=\"C.M1 method\">"
                     "<param name=\"Local\" value=\"topics/C_M1.html\">"
                     "<param name=\"Name\" value=\"R routine\">"
                     "<param name=\"Local\" value=\"topics/R.html\"></OBJECT>\r\n"),
            std::string::npos);
  // A keyword with one topic has the file right after its name, with no title between them.
  EXPECT_NE(hhk.find("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"M2\">"
                     "<param name=\"Local\" value=\"topics/C_M2.html\"></OBJECT>\r\n"),
            std::string::npos);
}

TEST(ContentsPartsTest, TopLevelEntriesWithEntriesUnderThemGetAPage) {
  // The four level-1 cases: an entry with a topic, which also has an entry under it; an entry with
  // only a topic; and one with neither. "B topic" is at level 2 and so belongs to "A topic".
  auto site =
      BuildSite({Document(Topic("A", "a", "a\\par") + Topic("B", "b", "b\\par"))},
                {{1, "A topic", "A"}, {2, "B topic", "B"}, {1, "Lone", "B"}, {1, "Empty", ""}});
  // Only "A topic" has something below it and gets a page. "Lone" would have nothing to list, so
  // it links to its topic directly, and "Empty" is left as text.
  EXPECT_EQ(MainOf(site["index.html"]),
            "<section class=\"contents\">\n<h2>Contents</h2>\n<ul>\n"
            "<li><a href=\"contents/A.html\">A topic</a></li>\n"
            "<li><a href=\"topics/B.html\">Lone</a></li>\n"
            "<li><span class=\"book\">Empty</span></li>\n</ul>\n</section>\n"
            "<p><a href=\"keywords.html\">Keyword index</a></p>\n");
  // The part has a topic of its own, which its page links to ahead of the list; otherwise that
  // topic could not be reached from the contents.
  EXPECT_EQ(MainOf(site["contents/A.html"]),
            "<p><a href=\"../topics/A.html\">A topic</a></p>\n"
            "<ul>\n<li><a href=\"../topics/B.html\">B topic</a></li>\n</ul>\n");
}

TEST(HelpContentsTest, WhatTheCodePageLacksIsAReferenceAndMarkupStaysInTheQuotes) {
  // The bytes are UTF-8: D0 9F is U+041F, decimal 1055, which Windows-1252 lacks, and E2 82 AC is
  // the euro sign, which it has as 0x80. Quote and ampersand must be escaped inside the attribute,
  // while the angle brackets stay as they are.
  const std::string hhc =
      BuildSite({Document(Topic("B", "b", "b\\par"))},
                {{1, "TBox<T> \"q\" & \xD0\x9F \xE2\x82\xAC", "B"}})["help.hhc"];
  EXPECT_NE(hhc.find("<param name=\"Name\" value=\"TBox<T> &quot;q&quot; &amp; &#1055; \x80\">"),
            std::string::npos)
      << hhc;
}

// The finished topic index of one document.
scrivet::html::TopicIndex IndexOf(const std::string& doc) {
  std::vector<scrivet::rtf::Topic> topics;
  size_t page = 0;
  // Pages arrive one at a time. A page that holds no topic yields nothing to add.
  scrivet::rtf::ReadDocument(doc, [&](scrivet::rtf::Page&& p) {
    if (auto topic = scrivet::rtf::ReadTopic(p, page, scrivet::rtf::TopicParts::Check)) {
      topics.push_back(std::move(*topic));
    }
    // Counts every page, also one without a topic, so that the number given to ReadTopic remains
    // the position in the document.
    ++page;
  });
  // The index outlives both the local topics and the document, which is a temporary in the
  // callers, so it has to hold for itself whatever it needs. Finish comes after the last document
  // is added.
  scrivet::html::TopicIndex index;
  index.AddDocument(topics);
  index.Finish();
  return index;
}

TEST(KeywordPagesTest, ALetterOfManyKeywordsHasSeveralPages) {
  // The keyword under B takes keywords.html as the first letter, so that the five under T get
  // pages named after their letter.
  std::string body = Topic("B", "B", "b\\par", "K{\\footnote Bee}");
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    body += Topic("T" + n, "T" + n, "t\\par", "K{\\footnote Tee" + n + "}");
  }
  const scrivet::html::TopicIndex index = IndexOf(Document(body));
  scrivet::html::SiteInput input;
  input.name = "help";
  const std::vector<scrivet::html::Keyword> keywords = scrivet::html::KeywordIndex(index);
  // The last argument limits the size of a page's entries. An entry such as that of Tee3 is 43
  // characters with its line end: two make 86 and fit into 90, a third does not. The five keywords
  // therefore fall into pages of two, two and one.
  const auto pages = scrivet::html::KeywordPages(input, index, keywords, 90);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : pages) names.push_back(name);
  // The first page of a letter has no number and the count starts with 2. The pages come in the
  // order of the index, which the checks below rely on when they use positions.
  EXPECT_EQ(names, (std::vector<std::string>{"keywords.html", "keywords-t.html",
                                             "keywords-t-2.html", "keywords-t-3.html"}));
  // Position 2 is keywords-t-2.html, after the page for B and the first page for T.
  EXPECT_EQ(MainOf(pages[2].second),
            "<section class=\"keywords\">\n<h2>T</h2>\n<ul>\n"
            "<li><a href=\"topics/T3.html\">Tee3</a></li>\n"
            "<li><a href=\"topics/T4.html\">Tee4</a></li>\n</ul>\n</section>\n");
  EXPECT_NE(pages[2].second.find("<a href=\"keywords.html\">B</a> "), std::string::npos);
  EXPECT_NE(pages[2].second.find("<strong>T</strong>"), std::string::npos);
  // A second bar names each page of the letter by its first and last keyword. The last page has
  // one keyword, which therefore stands on both sides of the dash.
  EXPECT_NE(pages[2].second.find(
                "<nav class=\"letters\"><a href=\"keywords-t.html\">Tee1 &#8211; Tee2</a> | "
                "<strong>Tee3 &#8211; Tee4</strong> | "
                "<a href=\"keywords-t-3.html\">Tee5 &#8211; Tee5</a></nav>\n"),
            std::string::npos)
      << pages[2].second;
  // B fits on a single page, so that page has no bar of ranges.
  EXPECT_EQ(pages[0].second.find("Tee1 &#8211;"), std::string::npos);
}

TEST(SearchIndexTest, PartsStayWithinTheirSizeAndStringsStayAscii) {
  std::string body;
  for (int i = 0; i < 40; ++i) {
    // In the RTF the title ends in an escaped u umlaut, a quote and an escaped backslash, so each
    // title needs three kinds of escape in the script.
    body += Topic("T" + std::to_string(i), "T" + std::to_string(i) + " \\'fc\"\\\\", "t\\par");
  }
  const scrivet::html::TopicIndex index = IndexOf(Document(body));
  const auto files = scrivet::html::SearchIndexFiles(index, 200);
  // A file spends 24 bytes on the call around its items, which leaves 176. Ten topics take 21
  // bytes each with commas and thirty take 23, about 900 in all, so five files cannot hold them.
  ASSERT_GT(files.size(), 5u);
  std::string all;
  for (size_t f = 0; f < files.size(); ++f) {
    EXPECT_EQ(files[f].first, "search-" + std::to_string(f + 1) + ".js");
    EXPECT_LE(files[f].second.size(), 200u);
    // Every file is a complete call of its own, so the files can be loaded one by one and add to
    // the same list.
    EXPECT_TRUE(files[f].second.starts_with("scrivetSearch.push([\"T"));
    EXPECT_TRUE(files[f].second.ends_with("]);\n"));
    all += files[f].second;
  }
  // The joined text must hold the first topic at its start and the last one at its end, so nothing
  // is lost where the files are split.
  EXPECT_NE(all.find("[\"T0 \\u00fc\\\"\\\\\",\"T0\","), std::string::npos) << all;
  EXPECT_NE(all.find("\"T39\"]);\n"), std::string::npos);
  // A control character becomes the replacement character. F0 9F 98 80 is U+1F600, beyond 16 bits,
  // so it is written as the surrogate pair d83d de00. The angle brackets are escaped too, which
  // keeps markup out of the string.
  EXPECT_EQ(scrivet::html::ScriptString("<\x01\xF0\x9F\x98\x80>"),
            "\"\\u003c\\ufffd\\ud83d\\ude00\\u003e\"");
}

TEST(HelpIndexTest, AKeywordOfVeryManyTopicsHeadsAListOfTheirTitles) {
  // Builds a site in which all topics share the one keyword "Create" and returns its help index,
  // so the number of topics is the only thing that varies.
  const auto site_with = [](size_t topics) {
    std::string body;
    for (size_t i = 0; i < topics; ++i) {
      body += Topic("T" + std::to_string(i), "T" + std::to_string(i) + " title", "t\\par",
                    "K{\\footnote Create}");
    }
    return BuildSite({Document(body)})["help.hhk"];
  };
  // 200 topics are the most that still go into a single entry as pairs of title and file.
  const std::string shared = site_with(200);
  EXPECT_NE(shared.find("<param name=\"Name\" value=\"Create\"><param name=\"Name\" "
                        "value=\"T0 title\"><param name=\"Local\" value=\"topics/T0.html\">"),
            std::string::npos);
  // One topic more changes the form: the keyword becomes a heading without a file, and each title
  // is an item of the list below it.
  const std::string headed = site_with(201);
  EXPECT_NE(headed.find("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Create\">"
                        "</OBJECT>\r\n<UL>\r\n<LI><OBJECT type=\"text/sitemap\"><param "
                        "name=\"Name\" value=\"T0 title\"><param name=\"Local\" "
                        "value=\"topics/T0.html\"></OBJECT>\r\n"),
            std::string::npos);
  // T200 is the last of the 201 topics. After it the inner list closes and then the outer one, as
  // there is no other keyword.
  EXPECT_NE(headed.find("value=\"topics/T200.html\"></OBJECT>\r\n</UL>\r\n</UL>\r\n"),
            std::string::npos);
}

TEST(ListPageTest, ALinkWithSeveralTopicsGetsOnePageOfTheirTitles) {
  // The first macro finds X and Y through k1, since K1 counts as the same keyword. The second
  // finds Y through k2 and both through k1, and Y is not repeated. The unquoted argument works
  // like the quoted one.
  const std::string doc = Document(
      Topic("From", "From", "{\\uldb a}{\\v !ALink(k1)} {\\uldb b}{\\v !ALink(\"k2;k1\")}\\par") +
      Topic("X", "X <title>", "x\\par", "A{\\footnote k1}") +
      Topic("Y", "Y title", "y\\par", "A{\\footnote K1;k2}"));
  auto site = BuildSite({doc});
  // Both macros find the same two topics: one list page serves them.
  EXPECT_EQ(site.count("found-2.html"), 0u);
  // The topics stand in the order of the document, not in that of the keywords in the macro. The
  // page lies beside index.html, so its links need the folder topics.
  EXPECT_EQ(MainOf(site["found-1.html"]),
            "<ul>\n<li><a href=\"topics/X.html\">X &lt;title&gt;</a></li>\n"
            "<li><a href=\"topics/Y.html\">Y title</a></li>\n</ul>\n");
  // List pages must be in the project's file list as well, for the links to them to work in the
  // compiled help.
  EXPECT_NE(site["help.hhp"].find("\r\nfound-1.html\r\n"), std::string::npos);
}

TEST(BitmapTest, ReferencesBecomeImagesCopiedFromTheBitmapFolders) {
  // one.bmp is in both folders with different bytes, which shows which folder is used; the other
  // two bitmaps are in the second folder alone.
  scrivet::testing_support::TempDir first;
  scrivet::testing_support::TempDir second;
  first.Write("one.bmp", "BM1");
  second.Write("one.bmp", "BM-other");
  second.Write("two.bmp", "BM2");
  second.Write("three.bmp", "BM3");
  // One reference carries a relative path, one names a file in no folder, one is inside a hotspot
  // and one differs from its file in letter case.
  const std::string doc =
      Document(Topic("T", "T",
                     "\\{bmc one.bmp\\} \\{bml ..\\\\two.bmp\\}\\{bmr gone.bmp\\}"
                     "{\\uldb \\{bmc one.bmp\\}}{\\v T}\\{bmc Three.BMP\\}\\par"));
  // The order of the folders matters: they are searched from first to last, so one.bmp must come
  // from the first.
  auto site = BuildSite({doc}, {}, {first.Path(), second.Path()});
  EXPECT_EQ(site["images/one.bmp"], "BM1");
  // The path in the reference is dropped, and the bitmap is found by its file name.
  EXPECT_EQ(site["images/two.bmp"], "BM2");
  // count is used because operator[] would add the entry whose absence is checked.
  EXPECT_EQ(site.count("images/gone.bmp"), 0u);
  // Files written on Windows often differ from their references in letter case.
  EXPECT_EQ(site["images/Three.BMP"], "BM3");
  const std::string main = MainOf(site["topics/T.html"]);
  // The command of the reference becomes the image's class, and the file name without its
  // extension the alternative text.
  EXPECT_NE(main.find("<img class=\"bmc\" src=\"../images/one.bmp\" alt=\"one\">"),
            std::string::npos);
  EXPECT_NE(main.find("<img class=\"bml\" src=\"../images/two.bmp\" alt=\"two\">"),
            std::string::npos);
  // A bitmap that is not found leaves its name in the text, with the reason as a tooltip, so the
  // gap is visible on the page.
  EXPECT_NE(main.find("<span class=\"missing\" title=\"No bitmap file gone.bmp\">gone.bmp</span>"),
            std::string::npos);
  // A bitmap is content like any run, so in a hotspot it lies inside the link.
  EXPECT_NE(main.find("<a class=\"jump\" href=\"T.html\" title=\"T\"><span class=\"f1\">"
                      "<img class=\"bmc\""),
            std::string::npos)
      << main;
  EXPECT_NE(site["help.hhp"].find("\r\nimages/one.bmp\r\nimages/two.bmp\r\n"), std::string::npos);
}

TEST(SiteOutputTest, ThreadsWriteTheSameSite) {
  // With several threads, calls of Write can overlap. MemoryOutput has no lock for its map, hence
  // an output of its own here.
  class LockedOutput : public scrivet::html::SiteOutput {
   public:
    void Write(const std::string& path, std::string_view bytes) override {
      std::lock_guard lock(mutex);
      files[path] = std::string(bytes);
    }
    std::mutex mutex;
    std::map<std::string, std::string> files;
  };
  std::vector<std::string> documents;
  // The links form a ring through all documents: U5 leads back to U0 by way of (5 + 1) % 6. Each X
  // topic uses another size, \fs16 to \fs21, so the numbering of the classes draws on every
  // document and would differ if it followed the order in which threads finish.
  for (int d = 0; d < 6; ++d) {
    const std::string n = std::to_string(d);
    documents.push_back(Document(
        Topic("U" + n, "U" + n, "{\\uldb next}{\\v U" + std::to_string((d + 1) % 6) + "}\\par",
              "K{\\footnote all}+{\\footnote auto}") +
        Topic("X" + n, "X" + n, "{\\f1\\fs" + std::to_string(16 + d) + "\\cf2 x}\\par")));
  }
  scrivet::html::SiteInput input;
  input.name = "help";
  for (const std::string& document : documents) input.documents.push_back({"", document});
  LockedOutput one;
  LockedOutput four;
  // The same input is written with one thread and with four, and the first result serves as the
  // measure for the second.
  scrivet::html::WriteSite(input, one, 1);
  scrivet::html::WriteSite(input, four, 4);
  // The eight are the contents page, one keyword page, the style sheet, the script, one search
  // file and the three project files. All topics share one keyword, so a single letter page is
  // enough.
  EXPECT_EQ(one.files.size(), 20u);  // 12 topics, 8 files of the site
  EXPECT_TRUE(one.files == four.files);
}

TEST(SiteOutputTest, AFailingWriteOnAnyThreadStopsTheSite) {
  // Fails for one topic page. The exception may arise on a worker thread, and WriteSite has to
  // bring it to its caller, where EXPECT_THROW waits for it.
  class FailingOutput : public scrivet::html::SiteOutput {
   public:
    void Write(const std::string& path, std::string_view) override {
      // Thrown before the lock is taken and before the path is noted, so the failed page never
      // appears in the list.
      if (path == "topics/T3.html") throw scrivet::platform::Error(path + ": disk full");
      std::lock_guard lock(mutex);
      written.push_back(path);
    }
    std::mutex mutex;
    std::vector<std::string> written;
  } output;
  std::vector<std::string> documents;
  // The eight topics share a title but have different ids, so each has its own page and T3 lies
  // among the others.
  for (int d = 0; d < 8; ++d) {
    documents.push_back(Document(Topic("T" + std::to_string(d), "T", "t\\par")));
  }
  scrivet::html::SiteInput input;
  input.name = "help";
  for (const std::string& document : documents) input.documents.push_back({"", document});
  EXPECT_THROW(scrivet::html::WriteSite(input, output, 3), scrivet::platform::Error);
  // Which topic pages were finished before the stop depends on timing, so the test asks only that
  // nothing but topic pages was written. The list is read without the lock because WriteSite has
  // returned by then.
  for (const std::string& path : output.written) EXPECT_TRUE(path.starts_with("topics/")) << path;
}

TEST(SiteOutputTest, AWriteThatFailsStopsTheSite) {
  // The failure comes after the topic page this time, at the first of the site's own pages.
  class FailingOutput : public scrivet::html::SiteOutput {
   public:
    void Write(const std::string& path, std::string_view) override {
      if (path == "index.html") throw scrivet::platform::Error(path + ": disk full");
      written.push_back(path);
    }
    std::vector<std::string> written;
  } output;
  scrivet::html::SiteInput input;
  input.name = "help";
  const std::string document = Document(Topic("T", "T", "t\\par"));
  input.documents.push_back({"A.rtf", document});
  // No thread count is given, so the default of WriteSite applies.
  EXPECT_THROW(scrivet::html::WriteSite(input, output), scrivet::platform::Error);
  // The project is written last, so a failed site never leaves one that names missing files.
  EXPECT_EQ(output.written, std::vector<std::string>{"topics/T.html"});
}

}  // namespace
