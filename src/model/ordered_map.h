/*
 * Keeps entries in a list for order and a hash from each key to its list position for look-up.
 * Look-ups go through the hash to the list; appending extends both, and removal shifts positions,
 * so it must be followed by a rebuild of the hash. Iteration and entries() are read-only, which
 * keeps callers from changing a key behind the hash.
 */
#pragma once
// A map that keeps insertion order, with hashed look-up. Removal compacts the order (O(n)).

#include <QHash>
#include <QList>
#include <utility>

template <typename Key, typename Value>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;

  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  bool contains(const Key& key) const { return index_.contains(key); }

  // The pointer refers into the list, so adding or removing entries can invalidate it.
  const Value* find(const Key& key) const {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &entries_[*it].second;
  }
  Value* find(const Key& key) {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &entries_[*it].second;
  }
  Value value(const Key& key, const Value& fallback = {}) const {
    const Value* v = find(key);
    return v ? *v : fallback;
  }

  /// The value under `key`, inserted at the end with a default value when absent.
  Value& operator[](const Key& key) {
    const auto it = index_.constFind(key);
    if (it != index_.cend()) return entries_[*it].second;
    // The size before the append is the new entry's position: with two entries, the third gets 2.
    index_.insert(key, entries_.size());
    entries_.append(Entry(key, Value{}));
    return entries_.last().second;
  }

  /// Sets the value; a new key goes to the end, an existing one keeps its place.
  void insert(const Key& key, Value value) { (*this)[key] = std::move(value); }

  bool remove(const Key& key) {
    const auto it = index_.constFind(key);
    if (it == index_.cend()) return false;
    entries_.removeAt(*it);
    rebuildIndex();
    return true;
  }

  // Entries for which the predicate returns true are removed. It sees the whole key and value
  // pair, and the hash is rebuilt once however many entries go.
  template <typename Predicate>
  qsizetype removeIf(Predicate keep_not) {
    const qsizetype removed = entries_.removeIf([&](const Entry& e) { return keep_not(e); });
    if (removed) rebuildIndex();
    return removed;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

  QList<Key> keys() const {
    QList<Key> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.append(e.first);
    return out;
  }

  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }
  const QList<Entry>& entries() const { return entries_; }

  // Order matters: the same pairs inserted in another order compare unequal.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  // Removing B from A, B, C moves C from position 2 to 1, so positions stored earlier can't be
  // kept.
  void rebuildIndex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (qsizetype i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].first, i);
  }

  QList<Entry> entries_;
  // For each key k, entries_[index_[k]].first equals k, and both containers have the same size.
  QHash<Key, qsizetype> index_;
};
