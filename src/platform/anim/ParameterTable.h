// An animator's parameters of one kind by name. A figure has a handful, read by literal names several times
// a frame: a search over a short list that compares lengths first beats a tree of strings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolibri::anim {

template <class T>
class ParameterTable {
  public:
    const T* Find(std::string_view name) const {
        for (const auto& [key, value] : entries)
            if (key.size() == name.size() && key == name) return &value;
        return nullptr;
    }
    T* Find(std::string_view name) { return const_cast<T*>(std::as_const(*this).Find(name)); }
    // The entry for name, added with `initial` when there is none; true when added.
    std::pair<T*, bool> FindOrAdd(std::string_view name, T initial) {
        if (T* found = Find(name)) return {found, false};
        entries.emplace_back(std::string(name), std::move(initial));
        return {&entries.back().second, true};
    }

  private:
    std::vector<std::pair<std::string, T>> entries;
};

}  // namespace kolibri::anim
