/*
 * Owns the registered component types and indexes them by name and by id. Insert keeps both
 * indexes in step, so a name and an id found here lead to the same type.
 */
#include "platform/core/ComponentRegistry.h"

#include <algorithm>

namespace kolibri {

bool ComponentType::Is(TypeId type) const {
    // AddBases stores the whole declared chain, so one pass over bases also finds a grandparent.
    return id == type || std::find(bases.begin(), bases.end(), type) != bases.end();
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    const ComponentType* sameName = Find(type->name);
    const ComponentType* sameType = Find(type->id);
    // An exact repeat drops the new type and keeps the old one, so pointers handed out earlier
    // remain valid.
    if (sameName && sameName == sameType) return;
    if (sameName || sameType)
        throw std::logic_error("component type registered under two names or two types under one: " +
                               type->name);
    // The maps take raw pointers before the move below empties type; the heap object stays put
    // when the vector grows.
    byName[type->name] = type.get();
    byId[type->id] = type.get();
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(TypeId id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

const ComponentType& ComponentRegistry::Of(TypeId id) const {
    const ComponentType* type = Find(id);
    if (!type) throw std::logic_error("component type not registered");
    return *type;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> all;
    for (const auto& t : types) all.push_back(t.get());
    return all;
}

}  // namespace kolibri
