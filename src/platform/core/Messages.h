// Messages by method name: the argument type and the per-component-type method table.
#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace kolibri {

class Component;
class Object;

using MsgArg = std::variant<std::monostate, bool, int, float, std::string>;

namespace detail {
// Text that is not a number gives 0: a message from a script never ends the run.
template <class N>
N ParseNumber(const std::string& text) {
    N value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && *begin == ' ') ++begin;
    // Parsing stops at the first character that does not fit, so "12abc" gives 12. A leading plus
    // sign or a number out of range leaves the 0 in place.
    std::from_chars(begin, end, value);
    return value;
}

// The parameter type picks the branch at compile time, then the type held in the message is tested
// at run time. An empty argument matches no test and gives false, 0 or an empty string.
template <class T>
T ConvertArg(const MsgArg& arg) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        if (auto* s = std::get_if<std::string>(&arg)) return *s == "true" || *s == "1";
        return false;
    } else if constexpr (std::is_integral_v<V>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<V>(*b);
        // The fraction is cut off, so 2.9 gives 2; the text "2.9" does too, as the integer parse
        // below stops at the dot.
        if (auto* f = std::get_if<float>(&arg)) return static_cast<V>(*f);
        if (auto* s = std::get_if<std::string>(&arg)) return static_cast<V>(ParseNumber<long long>(*s));
        return V{};
    } else if constexpr (std::is_floating_point_v<V>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<V>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
        if (auto* s = std::get_if<std::string>(&arg)) return static_cast<V>(ParseNumber<double>(*s));
        return V{};
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
        if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
        if (auto* b = std::get_if<bool>(&arg)) return std::string(*b ? "true" : "false");
        return std::string{};
    } else {
        // The condition depends on V, so it fails only when this branch is instantiated.
        static_assert(sizeof(V) == 0, "unsupported message argument type");
    }
}
}  // namespace detail

// Built once per component type from its static `Methods(MethodTable<T>&)`.
class MethodMap {
  public:
    using Fn = std::function<void(Component&, const MsgArg&)>;
    void Add(std::string name, Fn fn) { methods[std::move(name)] = std::move(fn); }
    // Null for an unknown name. The pointer leads into the map and stays valid as other names are
    // added.
    const Fn* Find(std::string_view name) const {
        auto it = methods.find(std::string(name));
        return it == methods.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<std::string, Fn> methods;
};

// Wraps member functions of T so that callers need only a Component. The wrappers downcast without
// a check, so the map must be used only on components that are a T; Deliver takes it from the
// component's own type.
template <class T>
class MethodTable {
  public:
    explicit MethodTable(MethodMap& map) : map(map) {}

    template <class R>
    void operator()(std::string name, R (T::*fn)()) {
        // The argument is ignored, so a method without parameters can be called with any message.
        map.Add(std::move(name), [fn](Component& c, const MsgArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class R, class A>
    void operator()(std::string name, R (T::*fn)(A)) {
        // For a method taking const std::string&, the converted value is a temporary that ends
        // with the call, so the method must not keep a reference to it.
        map.Add(std::move(name), [fn](Component& c, const MsgArg& arg) {
            (static_cast<T&>(c).*fn)(detail::ConvertArg<std::decay_t<A>>(arg));
        });
    }

  private:
    MethodMap& map;
};

// Calls `method` on every component of the object that has it; Broadcast includes all children.
void Send(Object& target, std::string_view method, const MsgArg& arg = {});
void Broadcast(Object& target, std::string_view method, const MsgArg& arg = {});

}  // namespace kolibri
