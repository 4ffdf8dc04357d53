#pragma once
// A dictionary that scene data can hold: stored as two parallel lists, `keys` and `values`,
// which OnBeforeSerialize fills and OnAfterDeserialize reads back. Enumeration follows insertion
// order, so what is stored comes back in the order it was authored.

#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // The stored form: keys[i] maps to values[i].
    std::vector<TKey> keys;
    std::vector<TValue> values;

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(entries_.size());
        values.reserve(entries_.size());
        for (const auto& [k, v] : entries_) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // Throws std::runtime_error on unequal lists, and Add's std::invalid_argument on a repeated
    // key; the dictionary is then left empty rather than holding part of the stored pairs.
    void OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size())
            throw std::runtime_error(fmt::format(
                "there are {0} keys and {1} values after deserialization. Make sure that both key "
                "and value types are serializable.",
                keys.size(), values.size()));
        SerializableDictionary rebuilt;
        for (size_t i = 0; i < keys.size(); ++i) rebuilt.Add(keys[i], values[i]);
        entries_ = std::move(rebuilt.entries_);
        index_ = std::move(rebuilt.index_);
    }

    // Throws std::invalid_argument when the key is already there.
    void Add(TKey key, TValue value) {
        if (index_.count(key)) throw std::invalid_argument(DuplicateMessage(key));
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    // Adds the pair, or replaces the value of a key already there (keeping its place).
    void Set(TKey key, TValue value) {
        auto it = index_.find(key);
        if (it != index_.end())
            entries_[it->second].second = std::move(value);
        else
            Add(std::move(key), std::move(value));
    }

    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    bool ContainsKey(const TKey& key) const { return index_.count(key) != 0; }
    size_t Count() const { return entries_.size(); }

    // Null when absent.
    const TValue* TryGetValue(const TKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    TValue* TryGetValue(const TKey& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Throws std::out_of_range naming the key when absent.
    const TValue& at(const TKey& key) const {
        const TValue* v = TryGetValue(key);
        if (!v) throw std::out_of_range(MissingMessage(key));
        return *v;
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    static std::string KeyText(const TKey& key) {
        if constexpr (fmt::is_formattable<TKey>::value)
            return fmt::format("{}", key);
        else
            return "(unprintable key)";
    }
    static std::string DuplicateMessage(const TKey& key) {
        return "An item with the same key has already been added. Key: " + KeyText(key);
    }
    static std::string MissingMessage(const TKey& key) {
        return "The given key '" + KeyText(key) + "' was not present in the dictionary.";
    }

    std::vector<Entry> entries_;
    std::unordered_map<TKey, size_t> index_;
};
