/*
 * Splits an override text at its '=' and dots, tests the result against the registered component
 * types, and writes the value into a matching object. Parse comes first, as Check and Apply rely
 * on the non-empty names it guarantees. Check needs only the registry, so it can run before a
 * scene exists. Apply changes nothing in the override itself and can be repeated for one scene
 * after another.
 */
#include "platform/app/FieldOverride.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace kolibri {

namespace {
[[noreturn]] void Malformed(const std::string& text) {
    throw std::invalid_argument("--set needs PATH.Component.field=value or @Component.field=value: " + text);
}

// "@Type.field" or "@Type.Component.field"; dots in a type name are no part of either.
FieldTarget ByType(const std::string& lhs, const std::string& text) {
    // "@Health.max" has one dot, at 7, so "Health" serves as both type and component and "max" is
    // the field.
    const auto first = lhs.find('.');
    const auto second = first == std::string::npos ? std::string::npos : lhs.find('.', first + 1);
    if (first == std::string::npos || first == 1) Malformed(text);
    const std::string type = lhs.substr(1, first - 1);
    if (second == std::string::npos) return {"@" + type, type, lhs.substr(first + 1)};
    // Refuses a third dot and an empty component, as in "@A..b". An empty field, as in "@A.B.",
    // passes here and is refused by Parse.
    if (lhs.find('.', second + 1) != std::string::npos || second == first + 1) Malformed(text);
    return {"@" + type, lhs.substr(first + 1, second - first - 1), lhs.substr(second + 1)};
}

// "PATH.Component.field": the path may hold dots, the component and field never do.
FieldTarget ByPath(const std::string& lhs, const std::string& text) {
    // Searching from the right leaves extra dots to the path: "A.b.Door.Hinge.angle" gives
    // "A.b.Door", "Hinge" and "angle".
    const auto fieldDot = lhs.rfind('.');
    const auto compDot =
        fieldDot == std::string::npos || fieldDot == 0 ? std::string::npos : lhs.rfind('.', fieldDot - 1);
    if (compDot == std::string::npos || compDot == 0 || compDot + 1 == fieldDot) Malformed(text);
    return {lhs.substr(0, compDot), lhs.substr(compDot + 1, fieldDot - compDot - 1),
            lhs.substr(fieldDot + 1)};
}
}  // namespace

FieldOverride FieldOverride::Parse(const std::string& text) {
    // Only the first '=' splits, so a value may hold more of them: "A.B.label=x=y" sets "x=y".
    const auto eq = text.find('=');
    if (eq == std::string::npos) Malformed(text);
    const std::string lhs = text.substr(0, eq);
    FieldTarget target = !lhs.empty() && lhs[0] == '@' ? ByType(lhs, text) : ByPath(lhs, text);
    if (target.field.empty()) Malformed(text);
    return {std::move(target), text.substr(eq + 1), text};
}

void FieldOverride::Check(const ComponentRegistry& registry) const {
    if (target.object[0] == '@' && !registry.Find(target.object.substr(1)))
        throw std::invalid_argument("--set " + text + ": no component type " + target.object.substr(1));
    const ComponentType* type = registry.Find(target.component);
    if (!type) throw std::invalid_argument("--set " + text + ": no component type " + target.component);
    // The field names come from the type's own visitor, on a component that belongs to no object.
    const std::unique_ptr<Component> probe = type->create();
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    type->describe(*probe, fields);
    if (!fields.contains(target.field))
        throw std::invalid_argument("--set " + text + ": " + target.component + " has no field " +
                                    target.field);
}

bool FieldOverride::Apply(Engine& engine) const {
    Scene& scene = engine.GetScene();
    Object* o = scene.FindTarget(target.object);
    // Not an error: the object may belong to another scene.
    if (!o) return false;
    const DataSite site{"--set", "object '" + o->Path() + "'", target.component};
    Component* c = o->GetComponent(target.component);
    if (!c) throw DataError(site, "object has no component " + target.component);
    nlohmann::json data = nlohmann::json::object();
    // Text that doesn't parse as JSON becomes a string: 3 is a number, hello is "hello", and a
    // string of digits needs its own quotes, "3".
    data[target.field] = nlohmann::json::accept(value) ? nlohmann::json::parse(value) : nlohmann::json(value);
    FieldLoader loader(JsonReader(data, site), &engine.GetResources());
    c->Type().load(*c, loader);
    loader.CheckUnknown();
    // References are resolved after loading, by looking up paths in this same scene.
    RefResolver resolver{[&](const std::string& path) { return scene.Find(path); },
                         [&](const std::string& message) { engine.Log(message); },
                         site,
                         {target.field}};
    c->Type().resolve(*c, resolver);
    return true;
}

}  // namespace kolibri
