// The component types that scene data may name, each with its factory, type id, field visitors and method
// table. Each game folder registers its own types.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCopy.h"
#include "platform/core/Messages.h"
#include "platform/core/RefResolver.h"
#include "platform/core/TypeId.h"
#include "platform/data/FieldDescriber.h"
#include "platform/data/FieldLoader.h"

namespace kolibri {

struct ComponentType {
    std::string name;
    TypeId id;
    // The component types this one derives from, which lookups of those types also find. A component that
    // derives from another one says so with `using BaseComponent = Other;`; a base class that is looked up
    // for its subclasses may say it once for all of them with `using BaseComponent = Itself;`.
    std::vector<TypeId> bases;
    // Whether the type has an Update or LateUpdate of its own; the frame loop calls only those that do.
    bool updates = false;
    bool lateUpdates = false;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*load)(Component&, FieldLoader&) = nullptr;
    void (*resolve)(Component&, RefResolver&) = nullptr;
    // A copy of a template's component: its data fields, then its references moved onto the copied objects.
    void (*copy)(Component& to, Component& from) = nullptr;
    void (*remap)(Component&, RefRemapper&) = nullptr;
    void (*describe)(Component&, nlohmann::ordered_json& out) = nullptr;  // for the inspector and tools
    // True when the component is a T; only for checks outside the frame loop (it asks the RTTI).
    bool (*derives)(const Component&) = nullptr;
    MethodMap methods;

    bool Is(TypeId type) const;
};

template <class T>
concept HasMethods = requires(MethodTable<T>& m) {
    T::Methods(m);
};

template <class T>
concept DeclaresBase = requires {
    typename T::BaseComponent;
};

class ComponentRegistry {
  public:
    template <class T>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "a component type derives from Component");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->id = TypeIdOf<T>();
        AddBases<T>(type->bases);
        type->updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        type->lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type->load = [](Component& c, FieldLoader& f) { static_cast<T&>(c).Fields(f); };
        type->resolve = [](Component& c, RefResolver& r) { static_cast<T&>(c).Fields(r); };
        type->copy = [](Component& to, Component& from) {
            CopyFields(static_cast<T&>(to), static_cast<T&>(from));
        };
        type->remap = [](Component& c, RefRemapper& r) { static_cast<T&>(c).Fields(r); };
        type->describe = [](Component& c, nlohmann::ordered_json& out) {
            FieldDescriber d(out);
            static_cast<T&>(c).Fields(d);
        };
        type->derives = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (HasMethods<T>) {
            MethodTable<T> table(type->methods);
            T::Methods(table);
        }
        Insert(std::move(type));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(TypeId id) const;
    // Throws std::logic_error for a type nobody registered.
    const ComponentType& Of(TypeId id) const;
    template <class T>
    const ComponentType& Of() const {
        return Of(TypeIdOf<T>());
    }
    std::vector<const ComponentType*> Types() const;

  private:
    template <class T>
    static void AddBases(std::vector<TypeId>& bases) {
        if constexpr (DeclaresBase<T>) {
            using Base = typename T::BaseComponent;
            static_assert(std::is_base_of_v<Base, T>, "BaseComponent names a base class of the component");
            if constexpr (!std::is_same_v<Base, T>) {
                bases.push_back(TypeIdOf<Base>());
                AddBases<Base>(bases);
            }
        }
    }
    // Registering the same type under the same name again changes nothing.
    void Insert(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, const ComponentType*> byName;
    std::unordered_map<TypeId, const ComponentType*> byId;
};

}  // namespace kolibri
