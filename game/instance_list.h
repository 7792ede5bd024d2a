// The class-level list of live instances that every map class keeps.
//
// Append at the end, remove this very element, and walk first to last in a way
// that lets the element in hand remove itself (every ClearItems relies on it).
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>

template <class T>
class InstanceList {
 public:
  using Ptr = std::shared_ptr<T>;

  void Append(Ptr item) { items_.push_back(std::move(item)); }

  // Removes the first entry that is this very element; false when absent.
  bool Remove(const T* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->get() == item) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Visits every element, first to last. The element in hand may remove
  // itself; it is kept alive until its visit returns.
  template <class Visit>
  void ForEach(Visit&& visit) {
    for (auto it = items_.begin(); it != items_.end();) {
      auto next = std::next(it);
      Ptr hold = *it;
      visit(hold);
      it = next;
    }
  }

  void Clear() { items_.clear(); }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  const std::list<Ptr>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::list<Ptr> items_;
};
