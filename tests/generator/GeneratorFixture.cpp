/*
 * Assembles a generator that reads no template or settings file, so a test can spell out the whole
 * output it expects. Scan empties the lists and runs ScanUnit on the given lines. The static
 * helpers build the expected text from the bottom up: the list helpers wrap item lines in the
 * headers set by the constructor and close each block with BlockEnd or UnitBlockEnd.
 */
#include "GeneratorFixture.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

GeneratorFixture::GeneratorFixture() : ini(nullptr), parser(nullptr) {
  // The parser keeps a pointer to ini. The header declares ini before parser, so ini is destroyed
  // after it.
  parser.ini_Parmeters = &ini;
  ini.WriteString("options", "Examples", "no");
  parser.ClassesTemplate = "C Txyz(TComponent)\r\n";
  parser.ClassMethodTemplate = "M xProperty Txyz.xx xMethodType: xFull_Property\r\n";
  parser.UnitMethodTemplate = "U xProperty xx xMethodType: xFull_Property\r\n";
  // The header has no line break, so the first item joins it: "Properties:Width".
  parser.PmeHeaderTemplate = "%Type:";
  parser.PmeItemTemplate = "%Value";
  parser.UnitClassesHeaderTemplate = "Classes:";
  parser.UnitRoutinesHeaderTemplate = "Routines:";
}

std::string GeneratorFixture::Scan(std::initializer_list<std::string_view> lines) {
  // As GenerateHelp does before each scan.
  for (platform::StringList* l : {&parser.PropertyList, &parser.MethodList, &parser.EventList,
                                  &parser.UnitClassList, &parser.UnitRoutineList}) {
    l->Clear();
  }
  platform::StringList list;
  for (std::string_view line : lines) list.Add(std::string(line));
  return parser.ScanUnit(list);
}

std::string GeneratorFixture::BlockEnd(std::string_view ancestor) {
  return "\r\n{\\par \\par }\r\n{\\b Derived from " + std::string(ancestor) + "}\r\n" +
         UnitBlockEnd();
}

std::string GeneratorFixture::UnitBlockEnd() {
  return "{\r\n\\par\r\n\\par}\r\n";
}

std::string GeneratorFixture::ClassLists(std::string_view ancestor, std::string_view properties,
                                         std::string_view methods, std::string_view events) {
  const std::string end = BlockEnd(ancestor);
  // Actions takes no items: the block is expected to hold its header and closing lines alone.
  return "Properties:" + std::string(properties) + end + "Methods:" + std::string(methods) + end +
         "Events:" + std::string(events) + end + "Actions:" + end;
}

std::string GeneratorFixture::UnitLists(std::string_view classes, std::string_view routines) {
  return "Classes:" + std::string(classes) + UnitBlockEnd() + "Routines:" + std::string(routines) +
         UnitBlockEnd();
}
