// Field visitor that finds the objects and components that reference fields name by path, once the whole
// scene or template has been built.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldLoader.h"

namespace kolibri {

struct RefResolver {
    std::function<Object*(const std::string& path)> find;
    std::function<void(const std::string& message)> warn;
    DataSite site;                  // the object and the component type; fields are added to it
    std::vector<std::string> only;  // the fields to resolve: those this data set
    bool resolveAll = false;

    template <class T>
    void operator()(const char* name, T& value) {
        if (resolveAll || std::find(only.begin(), only.end(), name) != only.end()) Resolve(name, value);
    }

    template <class T>
    void Resolve(const std::string& field, Ref<T>& ref) {
        if (ref.Path().empty()) return;
        Object* obj = find(ref.Path());
        T* target = nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            target = obj;
        } else if (obj) {
            target = obj->GetComponent<T>();
        }
        if (!target)
            warn(site.file + ": " + site.object + ", " + site.field + "." + field + ": nothing at '" +
                 ref.Path() + "'");
        ref.Set(target);
    }
    template <class T>
    void Resolve(const std::string& field, std::vector<T>& list) {
        for (auto& item : list) Resolve(field, item);
    }
    template <class T>
    requires HasFields<T>
    void Resolve(const std::string&, T& record) {
        RefResolver inner{find, warn, site, {}, true};
        record.Fields(inner);
    }
    template <class T>
    void Resolve(const std::string&, T&) {}
};

}  // namespace kolibri
