#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "rux/common/string.h"

namespace torvek {

/// Owns records and lists them under their `name`, in name order.
template <class Record>
class RecordMap {
 public:
  using Entries = std::map<rux::string, std::unique_ptr<Record>, rux::name_less>;

  const Entries& entries() const { return entries_; }

  /// Null if no record is listed under `name`.
  Record* find(std::string_view name) const {
    const auto entry = entries_.find(name);
    return entry == entries_.end() ? nullptr : entry->second.get();
  }

  /// Takes `record` over and leaves a fresh one in its place; a failure changes nothing. If the name is
  /// taken, the earlier record stays listed, and the new one is merely kept alive for the handles to it.
  Record* adopt(std::unique_ptr<Record>& record) {
    auto next = std::make_unique<Record>();
    const auto [entry, is_new] = entries_.try_emplace(record->name);
    std::unique_ptr<Record>& home = is_new ? entry->second : unlisted_.emplace_back();
    home = std::exchange(record, std::move(next));
    return home.get();
  }

  /// Takes over the listed records of `other` whose names are free. Does not fail.
  void merge(RecordMap& other) { entries_.merge(other.entries_); }

  void erase(const rux::string& name) { entries_.erase(name); }

  void clear() {
    entries_.clear();
    unlisted_.clear();
  }

 private:
  Entries entries_;
  std::vector<std::unique_ptr<Record>> unlisted_;
};

}  // namespace torvek
