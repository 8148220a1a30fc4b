#pragma once
// Files names into sorted string lists in bulk. A sorted list that takes its names one by one
// moves half of its entries for every new name, so a unit with thousands of routines would be
// filed in quadratic time. While filing is on, a list takes its names unsorted, each in constant
// time, and is sorted once when it is read. The result is what adding to the sorted list gives:
// one entry per name (letter case of A to Z ignored), keeping the text it was first added with
// and the record it was last added with.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/StringList.h"

class TNameFiling {
 public:
  // Starts bulk filing into List, a sorted list; what it holds stays.
  void Start(platform::StringList& List);
  // Adds Name to List, with Record unless that is null (then an entry already there keeps its
  // record). A list that is not being filed in bulk takes the name at its sorted place.
  void Add(platform::StringList& List, std::string Name, std::unique_ptr<platform::Object> Record);
  // Sorts List and ends bulk filing into it; false when it was not being filed in bulk.
  bool Finish(platform::StringList& List);
  // Finish for every list being filed.
  void FinishAll();

 private:
  struct Filing {
    platform::StringList* list;
    std::unordered_map<std::string, size_t> index;  // lower-cased name -> entry
  };
  Filing* Find(const platform::StringList& List);

  std::vector<Filing> filings_;
};
