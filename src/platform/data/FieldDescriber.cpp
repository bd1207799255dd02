/*
 * Holds the parts of the describer that need the complete JSON type, so the header gets by with
 * forward declarations.
 */
#include "platform/data/FieldDescriber.h"

#include <nlohmann/json.hpp>

namespace kolibri {

// Discards whatever the target held; a component without fields ends up as {} rather than null.
FieldDescriber::FieldDescriber(Json& o) : out(&o) {
    *out = Json::object();
}

// Creates the member as null if absent. Fill the slot before asking for another, as adding members
// can move the stored ones.
FieldDescriber::Json& FieldDescriber::Member(Json& object, const char* name) {
    return object[name];
}
FieldDescriber::Json& FieldDescriber::Append(Json& list) {
    list.push_back(nullptr);
    return list.back();
}
// Set before any item is appended, so an empty vector shows as [] instead of null.
void FieldDescriber::MakeList(Json& slot) {
    slot = Json::array();
}
void FieldDescriber::SetNull(Json& slot) {
    slot = nullptr;
}
void FieldDescriber::Set(Json& slot, bool v) {
    slot = v;
}
void FieldDescriber::Set(Json& slot, int v) {
    slot = v;
}
void FieldDescriber::Set(Json& slot, float v) {
    slot = v;
}
void FieldDescriber::Set(Json& slot, const std::string& v) {
    slot = v;
}
void FieldDescriber::Set(Json& slot, glm::vec2 v) {
    slot = {v.x, v.y};
}
void FieldDescriber::Set(Json& slot, glm::vec3 v) {
    slot = {v.x, v.y, v.z};
}
void FieldDescriber::Set(Json& slot, glm::vec4 v) {
    slot = {v.x, v.y, v.z, v.w};
}

}  // namespace kolibri
