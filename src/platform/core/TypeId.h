// A per-type identity without RTTI: comparing two is comparing two pointers, so component lookups in the
// frame loop cost no `dynamic_cast` and no type-name string compares.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace kolibri {

class TypeId {
  public:
    constexpr TypeId() = default;
    constexpr auto operator<=>(const TypeId&) const = default;
    constexpr explicit operator bool() const { return tag != nullptr; }
    std::size_t Hash() const { return std::hash<const void*>{}(tag); }

  private:
    template <class T>
    friend constexpr TypeId TypeIdOf();
    constexpr explicit TypeId(const void* t) : tag(t) {}
    const void* tag = nullptr;
};

namespace detail {
// One object per type, whose address is the type's identity.
template <class T>
struct TypeTag {
    static constexpr char tag = 0;
};
}  // namespace detail

template <class T>
constexpr TypeId TypeIdOf() {
    return TypeId(&detail::TypeTag<T>::tag);
}

}  // namespace kolibri

template <>
struct std::hash<kolibri::TypeId> {
    std::size_t operator()(const kolibri::TypeId& id) const { return id.Hash(); }
};
