// The component types that scene data may name, each with its factory, field visitors and method table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/data/FieldLoader.h"

namespace kolibri {

// Type-erased operations for one component type. The functions taking a Component cast it without
// checking, so they may be given only components of this entry's own type.
struct ComponentType {
    std::string name;
    // type_index has no default constructor, so void holds the place until Add sets the real type.
    std::type_index id = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, FieldLoader&)> load;
    std::function<void(Component&, RefResolver&)> resolve;
    std::function<nlohmann::ordered_json(Component&)> describe;  // field values, for the inspector and tools
    MethodMap methods;
};

// Makes the static Methods function optional; a type without it registers with an empty method
// map.
template <class T>
concept HasMethods = requires(MethodTable<T>& m) {
    T::Methods(m);
};

class ComponentRegistry {
  public:
    template <class T>
    void Add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->id = typeid(T);
        type->create = [] { return std::make_unique<T>(); };
        // Loading and reference resolving run the same Fields function with different visitors, so
        // a field listed there once takes part in both.
        type->load = [](Component& c, FieldLoader& f) { static_cast<T&>(c).Fields(f); };
        type->resolve = [](Component& c, RefResolver& r) { static_cast<T&>(c).Fields(r); };
        type->describe = [](Component& c) { return DescribeFields(static_cast<T&>(c)); };
        if constexpr (HasMethods<T>) {
            MethodTable<T> table(type->methods);
            T::Methods(table);
        }
        // Taken before the move below, which empties `type`. The raw pointer stays good because
        // only ownership moves, not the entry itself.
        byId[type->id] = type.get();
        byName[name] = std::move(type);
    }

    // An unknown name gives null, leaving the caller to report it; the entry remains owned by the
    // registry.
    const ComponentType* Find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second.get();
    }
    // Asking for an unregistered type is a mistake in code rather than in data, so this throws
    // where Find returns null.
    template <class T>
    const ComponentType& Of() const {
        auto it = byId.find(typeid(T));
        if (it == byId.end())
            throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
        return *it->second;
    }

  private:
    template <class T>
    static nlohmann::ordered_json DescribeFields(T& component);

    // Owns the entries; byId only points into them.
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, const ComponentType*> byId;
};

}  // namespace kolibri

#include "platform/data/FieldDescriber.h"

template <class T>
nlohmann::ordered_json kolibri::ComponentRegistry::DescribeFields(T& component) {
    FieldDescriber d;
    component.Fields(d);
    return std::move(d.out);
}
