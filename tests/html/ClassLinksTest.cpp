// The class hierarchy on the site: linked from the contents page and from every class page,
// which lists the classes derived from it.

#include <gtest/gtest.h>

#include "SiteFixture.h"

namespace {

using html_test::Document;
using html_test::MainOf;
using html_test::Topic;
using scrivet::html::SiteInput;

// Turns a small project of four classes and one method into a site held in memory and returns its
// files by path, so the tests can search page text. The flag only decides whether the input names
// a hierarchy: the RTF, with its hierarchy topic and the jump to it, is the same either way.
std::map<std::string, std::string> Site(bool with_hierarchy) {
  const std::string contents =
      Document(Topic("P__Project", "P", "{\\uldb Class hierarchy}{\\v P__Hierarchy}\\par") +
               Topic("P__Hierarchy", "Class hierarchy",
                     "{\\uldb TBase class}{\\v TBase}\\par {\\uldb TA class}{\\v TA}\\par "
                     "{\\uldb TB class}{\\v TB}\\par {\\uldb TC class}{\\v TC}\\par"));
  const std::string unit =
      Document(Topic("TBase", "TBase class", "b\\par") + Topic("TA", "TA class", "a\\par") +
               Topic("TB", "TB class", "b\\par") + Topic("TC", "TC class", "c\\par") +
               Topic("TA_Go", "TA.Go method", "g\\par"));
  SiteInput input;
  input.name = "P";
  input.documents = {{"P.rtf", contents}, {"U_gen.rtf", unit}};
  if (with_hierarchy) {
    input.hierarchy_id = "P__Hierarchy";
    // Each pair is a depth and a topic id, parents before children, so order carries the
    // parentage: TC at 2 follows TA at 1 and derives from it, then TB at 1 goes back to TBase.
    input.hierarchy = {{0, "TBase"}, {1, "TA"}, {2, "TC"}, {1, "TB"}};
  }
  html_test::MemoryOutput output;
  scrivet::html::WriteSite(input, output);
  return output.files;
}

TEST(ClassLinksTest, ContentsAndClassPagesLeadToTheHierarchy) {
  auto site = Site(true);
  EXPECT_NE(site["index.html"].find("<p class=\"hierarchy\"><a "
                                    "href=\"topics/P__Hierarchy.html\">Class hierarchy</a></p>"),
            std::string::npos);
  // Matching the whole section proves that only direct descendants are listed: TC, which stands
  // between TA and TB in the input, must not appear.
  EXPECT_NE(MainOf(site["topics/TBase.html"])
                .find("<section class=\"hierarchy\">\n<h2>Derived classes</h2>\n<ul>\n"
                      "<li><a href=\"TA.html\">TA class</a></li>\n"
                      "<li><a href=\"TB.html\">TB class</a></li>\n</ul>\n"
                      "<p><a href=\"P__Hierarchy.html\">Class hierarchy</a></p>\n</section>\n"),
            std::string::npos)
      << MainOf(site["topics/TBase.html"]);
  EXPECT_NE(MainOf(site["topics/TA.html"]).find("<li><a href=\"TC.html\">TC class</a></li>"),
            std::string::npos);
  // A class with none derived still leads to the hierarchy; a member page does not.
  EXPECT_NE(MainOf(site["topics/TC.html"])
                .find("<section class=\"hierarchy\">\n<p><a href=\"P__Hierarchy.html\">"),
            std::string::npos);
  // The search is case-sensitive: it would catch the section's class or the link text, but not the
  // id P__Hierarchy.
  EXPECT_EQ(MainOf(site["topics/TA_Go.html"]).find("hierarchy"), std::string::npos);
}

TEST(ClassLinksTest, ASiteWithoutHierarchyHasNoLinksToIt) {
  // The returned map is a temporary that the range-for keeps alive until the loop ends.
  for (const auto& [path, page] : Site(false)) {
    if (path.ends_with(".html") && path != "topics/P__Project.html" &&
        path != "topics/P__Hierarchy.html") {
      // Looks for the attribute, not the bare word, which the contents RTF still holds.
      EXPECT_EQ(page.find("class=\"hierarchy\""), std::string::npos) << path;
    }
  }
}

}  // namespace
