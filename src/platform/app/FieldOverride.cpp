#include "platform/app/FieldOverride.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace kolibri {

FieldOverride FieldOverride::Parse(const std::string& spec) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos)
        throw std::invalid_argument("--set needs Object.Component.field=value: " + spec);
    const std::string lhs = spec.substr(0, eq);
    const auto fieldDot = lhs.rfind('.');
    const auto compDot =
        fieldDot == std::string::npos || fieldDot == 0 ? std::string::npos : lhs.rfind('.', fieldDot - 1);
    if (compDot == std::string::npos || compDot == 0)
        throw std::invalid_argument("--set needs Object.Component.field=value: " + spec);
    return {lhs.substr(0, compDot), lhs.substr(compDot + 1, fieldDot - compDot - 1), lhs.substr(fieldDot + 1),
            spec.substr(eq + 1)};
}

bool FieldOverride::Apply(Engine& engine) const {
    Scene& scene = engine.GetScene();
    Object* o = scene.FindBySpec(object);
    if (!o) return false;
    const DataSite site{"--set", "object '" + o->Path() + "'", component};
    Component* c = o->GetComponent(component);
    if (!c) throw DataError(site, "object has no component " + component);
    nlohmann::json data = nlohmann::json::object();
    data[field] = nlohmann::json::accept(value) ? nlohmann::json::parse(value) : nlohmann::json(value);
    FieldLoader loader(JsonReader(data, site), &engine.GetResources());
    c->Type().load(*c, loader);
    loader.CheckUnknown();
    RefResolver resolver{[&](const std::string& path) { return scene.Find(path); },
                         [&](const std::string& message) { engine.Log(message); },
                         site,
                         {field}};
    c->Type().resolve(*c, resolver);
    return true;
}

}  // namespace kolibri
