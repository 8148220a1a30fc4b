// Linking never unbalances a document and makes no edit but the listed ones, over projects of
// random units: the same topics with the same titles, keywords and other footnotes, the same
// visible text in the same formatting (a hotspot made plain loses only its underline), every
// hotspot either kept with its text or made plain, and the whole project checks clean.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <unordered_set>

#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/StringList.h"
#include "project/Linker.h"
#include "project/Names.h"
#include "rtf/HelpCheck.h"
#include "rtf/Links.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;
const std::string kIni =
    (fs::path(SCRIVET_SOURCE_DIR) / "tests" / "project" / "data" / "Ancestors" / "HelpParse.ini")
        .string();

// A random unit of the kinds of declarations that make linking work: generic and qualified
// ancestors, classes declared twice, overloads, redeclared properties, type links that resolve,
// dangle or go into another help file, names with directives and non-ASCII letters.
class UnitMaker {
 public:
  // The seed fixes the engine's sequence, so a seed named in a failure gives the same units again
  // with the same standard library.
  explicit UnitMaker(unsigned seed) : random_(seed) {}

  // Writes one to three classes and then up to two free routines. The implementation part stays
  // empty, as declarations are enough to produce topics and links.
  std::string Unit(const std::string& name) {
    std::string s = "unit " + name + ";\n\ninterface\n\ntype\n";
    for (int c = Pick(3) + 1; c > 0; --c) Class(s);
    for (int r = Pick(3); r > 0; --r) s += Routine() + "\n";
    return s + "\nimplementation\n\nend.\n";
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <size_t N>
  const char* One(const char* const (&choices)[N]) {
    return choices[Pick(static_cast<int>(N))];
  }

  void Class(std::string& s) {
    // Names are drawn with repeats and apart from the ancestors, so a unit may declare TShape
    // twice or even derive TShape from TShape, and linking has to come through both.
    static const char* const kNames[] = {"TShape", "TWidget", "TList<T>", "generic TMap<K, V>",
                                         "TGrüße", "TBase",   "TItem"};
    // TMissing is not among the names a class can get, so a reference to it finds no class in the
    // project.
    static const char* const kAncestors[] = {
        "TObject",     "TShape", "Classes.TWidget", "specialize TList<TItem>",
        "TBase, IFoo", "TGrüße", "TMissing"};
    s += std::string("  ") + One(kNames) + " = class(" + One(kAncestors) + ")\n";
    s += "  public\n";
    for (int m = Pick(4); m > 0; --m) s += "    " + Routine() + "\n";
    s += "  published\n";
    // Entries without a type, such as "property Color;", redeclare an inherited property. Up to
    // four are drawn with repeats, so a class can hold both the full and the bare form of the same
    // name.
    static const char* const kProperties[] = {"property Color: TShape read FColor write FColor;",
                                              "property Color;",
                                              "property Lines: TStrings read FLines;",
                                              "property OnClick;",
                                              "property Size: Integer read FSize write FSize;",
                                              "property Tag default 0;",
                                              "property OnClick: TNotifyEvent read F write F;",
                                              "property Visible stored False;"};
    for (int p = Pick(5); p > 0; --p) s += std::string("    ") + One(kProperties) + "\n";
    s += "  end;\n\n";
  }

  std::string Routine() {
    static const char* const kRoutines[] = {"procedure Draw(Canvas: TCanvas);",
                                            "procedure Draw(S: TShape; N: Integer);",
                                            "function Find(const Key: TStrings): TItem;",
                                            "procedure Run{$IFDEF X};",
                                            "function Größe: Integer;",
                                            "procedure Clear;"};
    return One(kRoutines);
  }

  std::mt19937 random_;
};

std::vector<project::UnitDocument> Generate(unsigned seed, int units) {
  components::TqvINI_File settings(nullptr);
  settings.SetFilename(kIni);
  settings.LoadFile();
  generator::THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &settings;
  parser.SetBaseFolder(fs::path(kIni).parent_path().string() + "/");
  parser.LinkProjectTypes = true;  // as a project run generates
  UnitMaker maker(seed);
  std::vector<project::UnitDocument> out;
  for (int u = 0; u < units; ++u) {
    project::UnitDocument doc;
    doc.unit_name = "U" + std::to_string(u);
    doc.file_name = doc.unit_name + "_gen.rtf";
    platform::StringList lines;
    lines.SetText(maker.Unit(doc.unit_name));
    parser.Outline = &doc.outline;
    doc.bytes = parser.GenerateHelp(lines);
    // The outline is reported beside the document and never changes it.
    parser.Outline = nullptr;
    EXPECT_EQ(parser.GenerateHelp(lines), doc.bytes);
    EXPECT_FALSE(doc.outline.parts.empty());
    out.push_back(std::move(doc));
  }
  return out;
}

// Counts problems of Error severity alone; a warning from the reader does not count against a
// document.
size_t Errors(const rtf::Document& d) {
  return static_cast<size_t>(std::count_if(d.problems.begin(), d.problems.end(), [](auto& f) {
    return f.severity == rtf::Severity::Error;
  }));
}

// The visible characters of a page with their formatting, the hotspot underlines left out.
std::vector<std::pair<std::string, rtf::CharFormat>> Visible(const rtf::Page& page) {
  // Comparing character by character makes the division into runs irrelevant: "ab" in one run
  // equals "a" and "b" in two runs of the same format. An entry is one byte of the run's text.
  std::vector<std::pair<std::string, rtf::CharFormat>> out;
  for (const rtf::Paragraph& p : page.paragraphs) {
    for (const rtf::Run& run : p.runs) {
      // Hidden runs hold the jump targets, which linking is allowed to rewrite.
      if (run.format.hidden) continue;
      rtf::CharFormat f = run.format;
      // Cleared on both sides of the comparison, so a hotspot equals its plain form here;
      // HotspotCharacters accounts for the difference.
      f.underline = f.double_underline = f.strike = false;
      for (char c : run.text) out.push_back({std::string(1, c), f});
    }
    // Marks the paragraph end, so text that moved across a paragraph border shows up as a
    // difference.
    out.push_back({"\n", {}});
  }
  return out;
}

// The visible characters of a page formatted as a hotspot.
size_t HotspotCharacters(const rtf::Page& page) {
  // Counts bytes, the same unit as hotspot.size(), because ExpectOnlyListedEdits subtracts one
  // from the other.
  size_t n = 0;
  for (const rtf::Paragraph& p : page.paragraphs) {
    for (const rtf::Run& run : p.runs) {
      const rtf::CharFormat& f = run.format;
      if (!f.hidden && (f.underline || f.double_underline || f.strike)) n += run.text.size();
    }
  }
  return n;
}

std::vector<std::string> OtherFootnotes(const rtf::Page& page) {
  std::vector<std::string> out;
  for (const rtf::Footnote& f : page.footnotes) {
    // "#" footnotes hold context strings, which may change. The mark is kept in front of the text
    // so that equal texts under different marks stay distinct.
    if (f.mark != "#") out.push_back(f.mark + f.text);
  }
  return out;
}

// The pages of the lists in the outline that list nothing, which linking leaves out.
std::vector<size_t> EmptyListPages(const std::vector<rtf::Topic>& topics,
                                   const generator::HelpOutline& outline) {
  using Part = generator::HelpOutlinePart;
  std::vector<size_t> pages;
  for (const Part& list : outline.parts) {
    if (list.kind != Part::Kind::MemberList && list.kind != Part::Kind::UnitList) continue;
    const bool empty = std::none_of(outline.parts.begin(), outline.parts.end(), [&](const Part& e) {
      return e.kind == Part::Kind::ListEntry && e.begin >= list.begin && e.begin < list.end;
    });
    for (const rtf::Topic& topic : topics) {
      if (empty && topic.offset >= list.begin && topic.offset < list.end) {
        pages.push_back(topic.page);
      }
    }
  }
  return pages;
}

// An A keyword as renamed: the original, or it with a suffix "_N".
bool SameOrSuffixed(const std::string& original, const std::string& renamed) {
  if (original == renamed) return true;
  if (!renamed.starts_with(original + "_") || renamed.size() == original.size() + 1) return false;
  return std::all_of(renamed.begin() + static_cast<std::ptrdiff_t>(original.size()) + 1,
                     renamed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A jump whose text is a type name and that reaches the topic of a class or type.
bool IsTypeLink(const rtf::Link& link, const project::Project& project) {
  if (link.kind != rtf::LinkKind::Jump || !link.file.empty() || link.hotspot.empty()) return false;
  const bool name = std::all_of(link.hotspot.begin(), link.hotspot.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  });
  const std::optional<project::TopicRef> to = project.Find(link.context);
  return name && to && project.Topic(*to).role != project::TopicRole::Member &&
         project.Topic(*to).role != project::TopicRole::Routine;
}

void ExpectOnlyListedEdits(const std::string& before, const std::string& after,
                           const generator::HelpOutline& outline, const project::Project& project) {
  const rtf::Document o = rtf::ReadDocument(before);
  const rtf::Document l = rtf::ReadDocument(after);
  EXPECT_EQ(Errors(o), 0u);
  EXPECT_EQ(Errors(l), 0u) << "linking unbalanced the document";
  std::vector<rtf::Topic> ot = rtf::ReadTopics(o);
  const std::vector<rtf::Topic> lt = rtf::ReadTopics(l);
  // The pages of empty lists go; every other page stays, in order.
  const std::vector<size_t> left_out = EmptyListPages(ot, outline);
  std::vector<size_t> kept_pages;
  for (size_t p = 0; p < o.pages.size(); ++p) {
    if (std::find(left_out.begin(), left_out.end(), p) == left_out.end()) kept_pages.push_back(p);
  }
  std::erase_if(ot, [&](const rtf::Topic& t) {
    return std::find(left_out.begin(), left_out.end(), t.page) != left_out.end();
  });
  ASSERT_EQ(kept_pages.size(), l.pages.size());
  ASSERT_EQ(ot.size(), lt.size());
  for (size_t p = 0; p < l.pages.size(); ++p) {
    EXPECT_EQ(Visible(o.pages[kept_pages[p]]), Visible(l.pages[p])) << "page " << p;
    std::vector<std::string> footnotes = OtherFootnotes(o.pages[kept_pages[p]]);
    std::vector<std::string> linked_footnotes = OtherFootnotes(l.pages[p]);
    ASSERT_EQ(footnotes.size(), linked_footnotes.size());
    for (size_t f = 0; f < footnotes.size(); ++f) {
      if (footnotes[f].starts_with("A")) {
        EXPECT_TRUE(SameOrSuffixed(footnotes[f], linked_footnotes[f])) << linked_footnotes[f];
      } else {
        EXPECT_EQ(footnotes[f], linked_footnotes[f]);
      }
    }
  }
  for (size_t t = 0; t < ot.size(); ++t) {
    EXPECT_EQ(ot[t].contexts.size(), lt[t].contexts.size());
    for (const rtf::ContextDefinition& c : lt[t].contexts) {
      EXPECT_EQ(rtf::ContextStringProblem(c.name), "") << c.name;
    }
    // Every hotspot is kept with its text or made plain; a kept one reaches a topic, a plain
    // one has lost its underline. The only new ones are type names linked to their type.
    size_t k = 0;
    size_t plain = 0;
    size_t added = 0;
    const auto same = [&](size_t at, const rtf::Link& link) {
      return lt[t].links[at].hotspot == link.hotspot && lt[t].links[at].kind == link.kind;
    };
    const auto skip_added = [&](const rtf::Link* next) {
      while (k < lt[t].links.size() && !(next && same(k, *next)) &&
             IsTypeLink(lt[t].links[k], project)) {
        added += lt[t].links[k++].hotspot.size();
      }
    };
    for (const rtf::Link& link : ot[t].links) {
      skip_added(&link);
      if (k < lt[t].links.size() && same(k, link)) {
        const rtf::Link& kept = lt[t].links[k++];
        if (kept.kind != rtf::LinkKind::Macro && kept.file.empty()) {
          EXPECT_TRUE(project.Find(kept.context)) << kept.target;
        }
        if (kept.kind == rtf::LinkKind::Macro) {
          const auto was = rtf::ALinkKeywords(link.context);
          const auto is = rtf::ALinkKeywords(kept.context);
          ASSERT_EQ(was.has_value(), is.has_value());
          if (!was) {
            EXPECT_EQ(kept.target, link.target);
          }
          for (size_t w = 0; was && w < was->size(); ++w) {
            EXPECT_TRUE(SameOrSuffixed((*was)[w], is->at(w))) << kept.target;
          }
        }
      } else {
        plain += link.hotspot.size();
      }
    }
    skip_added(nullptr);
    EXPECT_EQ(HotspotCharacters(o.pages[ot[t].page]) - plain + added,
              HotspotCharacters(l.pages[lt[t].page]))
        << "topic " << t;
    EXPECT_EQ(k, lt[t].links.size()) << "a hotspot that was not there before, topic " << t;
  }
}

TEST(LinkProperty, NeverUnbalancesAndEditsOnlyContextStringsAndTargets) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<project::UnitDocument> units = Generate(seed, 2 + static_cast<int>(seed % 3));
    std::vector<std::string> before;
    std::vector<generator::HelpOutline> outlines;
    for (const auto& u : units) {
      before.push_back(u.bytes);
      outlines.push_back(u.outline);
    }
    const project::Project project = project::LinkProject("P", std::move(units));
    std::vector<rtf::CheckPart> parts{rtf::CheckHelpPart(project.contents_document.generated)};
    rtf::LinkIndex index;
    std::vector<std::vector<rtf::Topic>> linked_topics;
    std::vector<std::string> names{"P.rtf"};
    std::unordered_set<std::string> ids;
    for (size_t d = 0; d < before.size(); ++d) {
      const std::string linked = project.documents[d].Linked();
      ExpectOnlyListedEdits(before[d], linked, outlines[d], project);
      parts.push_back(rtf::CheckHelpPart(linked));
      linked_topics.push_back(rtf::ReadTopics(rtf::ReadDocument(linked)));
      index.AddDocument(linked_topics.back());
      names.push_back(project.documents[d].file_name);
      for (const auto& topic : project.documents[d].topics) {
        for (const std::string& id : topic.ids) {
          EXPECT_TRUE(ids.insert(project::IdKey(id)).second) << id;
        }
      }
    }
    // Every ALink that stays finds topics of its own document, and only those.
    for (size_t d = 0; d < linked_topics.size(); ++d) {
      for (const rtf::Topic& topic : linked_topics[d]) {
        for (const rtf::Link& link : topic.links) {
          const rtf::Resolution where = index.Resolve(link, d);
          if (where.kind != rtf::Resolution::Kind::ALink) continue;
          EXPECT_FALSE(where.topics.empty()) << link.target;
          for (const rtf::TopicRef& ref : where.topics) EXPECT_EQ(ref.document, d) << link.target;
        }
      }
    }
    rtf::JoinHelpParts(parts, names);
    for (size_t p = 0; p < parts.size(); ++p) {
      for (const rtf::Finding& f : parts[p].result.findings) {
        ADD_FAILURE() << rtf::FormatFinding(names[p], f);
      }
    }
  }
}

}  // namespace
