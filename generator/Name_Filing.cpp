/*
 * Pairs each list being filed with a hash map from lower-cased name to entry position, so a
 * repeated name is found without searching the list. Start builds the map, Add appends or replaces
 * a record through it, and Finish drops it and sorts. The stored positions hold only while entries
 * are appended, so until Finish the list must not be reordered or shortened.
 */
#include "generator/Name_Filing.h"

#include <algorithm>

#include "platform/Text.h"

TNameFiling::Filing* TNameFiling::Find(const platform::StringList& List) {
  for (Filing& filing : filings_) {
    if (filing.list == &List) return &filing;
  }
  return nullptr;
}

void TNameFiling::Start(platform::StringList& List) {
  if (Find(List) != nullptr || !List.Sorted()) return;
  Filing filing{&List, {}};
  for (size_t i = 0; i < List.Count(); ++i) filing.index.emplace(platform::LowerCase(List[i]), i);
  List.SetSorted(false);
  filings_.push_back(std::move(filing));
}

void TNameFiling::Add(platform::StringList& List, std::string Name,
                      std::unique_ptr<platform::Object> Record) {
  Filing* filing = Find(List);
  if (filing == nullptr) {
    List.AddObject(std::move(Name), std::move(Record));
    return;
  }
  // CompareText finds two names equal exactly when their lower-cased forms are equal.
  auto [it, added] = filing->index.try_emplace(platform::LowerCase(Name), List.Count());
  if (added) {
    List.AddObject(std::move(Name), std::move(Record));
  } else if (Record) {
    // Adding "Foo" and then "FOO" reaches the entry of "Foo" and replaces just its record.
    List.SetObject(it->second, std::move(Record));
  }
}

bool TNameFiling::Finish(platform::StringList& List) {
  auto it = std::find_if(filings_.begin(), filings_.end(),
                         [&](const Filing& filing) { return filing.list == &List; });
  if (it == filings_.end()) return false;
  filings_.erase(it);
  List.SetSorted(true);  // no duplicates were let in, so this is the order of sorted adds
  return true;
}

void TNameFiling::FinishAll() {
  while (!filings_.empty()) Finish(*filings_.back().list);
}
