// Field visitors that copy a component built from a template: one copies every data field of a component
// onto a fresh one of its type, the other points the copy's references at the copied objects.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldLoader.h"

namespace kolibri {

// The addresses of a component's fields in the order its Fields lists them.
struct FieldAddresses {
    std::vector<const void*> at;
    template <class V>
    void operator()(const char*, V& value) {
        at.push_back(&value);
    }
};

// Assigns each field from the same field of another component of the type.
struct FieldAssigner {
    const std::vector<const void*>& from;
    std::size_t next = 0;
    template <class V>
    void operator()(const char*, V& value) {
        value = *static_cast<const V*>(from[next++]);
    }
};

// Copies the fields a type's Fields lists from one T to another: both walks see the same fields in the
// same order, so the n-th address of the first is the n-th field of the second.
template <class T>
void CopyFields(T& to, T& from) {
    FieldAddresses source;
    from.Fields(source);
    FieldAssigner assign{source.at};
    to.Fields(assign);
}

// Moves references that point into a template's objects onto the matching objects of its copy (the same
// place in the same walk over both trees); a reference to anything else is left as it is.
struct RefRemapper {
    const std::vector<const Object*>& originals;
    const std::vector<Object*>& copies;

    template <class T>
    void operator()(const char*, T& value) {
        Remap(value);
    }

    template <class T>
    void Remap(Ref<T>& ref) {
        T* target = ref.Get();
        if (!target) return;
        if constexpr (std::is_same_v<T, Object>) {
            if (Object* copy = CopyOf(*target)) ref.Set(copy);
        } else {
            Object* copy = CopyOf(target->GetObject());
            if (!copy) return;
            const auto& own = target->GetObject().Components();
            for (std::size_t i = 0; i < own.size(); ++i)
                if (own[i].get() == target) ref.Set(static_cast<T*>(copy->Components()[i].get()));
        }
    }
    template <class T>
    void Remap(std::vector<T>& list) {
        for (auto& item : list) Remap(item);
    }
    template <class T>
    requires HasFields<T>
    void Remap(T& record) { record.Fields(*this); }
    template <class T>
    void Remap(T&) {}

  private:
    Object* CopyOf(const Object& original) const {
        for (std::size_t i = 0; i < originals.size(); ++i)
            if (originals[i] == &original) return copies[i];
        return nullptr;
    }
};

}  // namespace kolibri
