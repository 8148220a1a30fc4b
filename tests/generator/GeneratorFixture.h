#pragma once
// A generator with compact templates set in its fields and settings held in memory only, so a
// test can show a whole body in a few lines.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"
#include "platform/StringList.h"

class GeneratorFixture : public ::testing::Test {
 protected:
  GeneratorFixture();

  // The body that ScanUnit returns for the lines, the lists emptied first.
  std::string Scan(std::initializer_list<std::string_view> lines);

  // The closing lines of one class list block and of one unit list block.
  static std::string BlockEnd(std::string_view ancestor);
  static std::string UnitBlockEnd();
  // The four blocks of a class whose lists hold the given item lines ("Name\r\n" each).
  static std::string ClassLists(std::string_view ancestor, std::string_view properties,
                                std::string_view methods, std::string_view events);
  static std::string UnitLists(std::string_view classes, std::string_view routines);

  scrivet::components::TqvINI_File ini;
  scrivet::generator::THelp_Parser parser;
};
