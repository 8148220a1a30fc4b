#pragma once
// What the generator reports beside a document, for a caller that joins several documents
// into one help project: which bytes of the document each piece of topic text came from and
// what the piece is for. Reporting never changes the document.

#include <cstddef>
#include <string>
#include <vector>

namespace scrivet::generator {

struct HelpOutlinePart {
  enum class Kind {
    Unit,        // the Header template: the unit's own topic
    Class,       // a class topic
    Member,      // a member topic (class level) or routine topic (unit level)
    Example,     // the example topic after a member or routine topic
    MemberList,  // one list block of a class (Properties, Methods, Events, Actions)
    UnitList,    // the unit's class list or routine list
    ListEntry,   // one item line of a list block
    Type,        // a type topic (a type without a body); owner: the class it is declared in
    Constant,    // a constant topic
  };
  static constexpr size_t kNoClass = static_cast<size_t>(-1);

  Kind kind = Kind::Unit;
  size_t begin = 0;  // byte range in the document
  size_t end = 0;
  // Index of the Class part that a member, list or list entry belongs to; kNoClass at unit
  // level.
  size_t owner = kNoClass;
  std::string class_name;  // as written into the document (RTF-escaped); empty at unit level
  // Member: its name; ListEntry: the entry as listed ("** Name" for a redeclared property);
  // Class: the class name (for a record, interface, ... too; kind_text then names the kind);
  // Type, Constant: the name with the path of the class it is declared in; lists: the block
  // title.
  std::string name;
  // Member: "property", "method" or "event"; ListEntry and lists: the block title
  // ("Properties", "Methods", "Events", "Actions", "Classes", "Routines").
  std::string kind_text;
  std::string ancestor;  // Class: the ancestor text of the header ("TObject" when none)
  // Member property or event: its declaration names a type (a bare redeclaration such as
  // "property OnClick;" does not).
  bool typed = true;
};

// A type name of a declaration that a project run may link (one without an entry in [types]):
// the bytes [begin, end) of the name as it stands in the document, and the name.
struct HelpOutlineTypeLink {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
};

struct HelpOutline {
  std::vector<HelpOutlinePart> parts;           // in document order
  std::vector<HelpOutlineTypeLink> type_links;  // in document order
  // The template that links a type name: "%1" stands for the name, "%2" for the context string.
  std::string type_link_template;
};

}  // namespace scrivet::generator
