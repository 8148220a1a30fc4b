/*
 * Checks the conversion between the program's byte strings and the UTF-16 names of Windows in both
 * directions. Bytes that are not valid UTF-8 fall back to the ANSI code page, whereas the way back
 * produces UTF-8.
 */
#include "platform/Win32Text.h"

#include <gtest/gtest.h>

#include "WinFiles.h"

using namespace scrivet;

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;
using win_test::FromAnsi;

// The fallback applies to the invalid bytes alone, so one path may mix both encodings. Expected
// values for such bytes come from FromAnsi, which keeps the cases independent of the machine's
// code page.
TEST(Win32Text, Utf8FirstAndAnsiForTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring wide;
  };
  const Case cases[] = {
      {"ASCII", "C:\\src\\unit.pas", L"C:\\src\\unit.pas"},
      {"two-byte UTF-8", "\xC3\x84rger", L"\u00C4rger"},
      {"three-byte UTF-8", "\xE2\x82\xAC", L"\u20AC"},
      {"four-byte UTF-8 becomes a surrogate pair", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {"an ANSI byte", "\xC4rger", FromAnsi("\xC4") + L"rger"},
      {"a UTF-8 folder joined to an ANSI name", "M\xC3\xBCller\\\xC4rger.ini",
       L"M\u00FCller\\" + FromAnsi("\xC4") + L"rger.ini"},
      {"overlong form", "\xC0\xAF", FromAnsi("\xC0\xAF")},
      {"surrogate half", "\xED\xA0\x80", FromAnsi("\xED\xA0\x80")},
      {"cut sequence at the end", "a\xC3", L"a" + FromAnsi("\xC3")},
      {"empty", "", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWide(c.bytes), c.wide) << c.name;
  }
}

TEST(Win32Text, WideComesBackAsUtf8) {
  // The surrogate pair has to come back as one four-byte sequence, not as two of three bytes.
  EXPECT_EQ(FromWide(L"C:\\M\u00FCller\\\u20AC\xD83D\xDE00"),
            "C:\\M\xC3\xBCller\\\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(FromWide(L""), "");
  const std::string utf8 = "\xC3\x84rger \xE2\x82\xAC";
  EXPECT_EQ(FromWide(ToWide(utf8)), utf8);
}

TEST(Win32Text, Windows1252IsTheAnsiCodePageOfTheTestPrefix) {
  // The ANSI fallback above is checked against the system's own conversion; this names the
  // code page that the Wine run uses, so its results read as Western European text.
  if (win_test::GetAnsiCodePage() != 1252)
    GTEST_SKIP() << "ANSI code page " << win_test::GetAnsiCodePage();
  EXPECT_EQ(ToWide("\xC4rger \x80"), L"\u00C4rger \u20AC");
}

}  // namespace
