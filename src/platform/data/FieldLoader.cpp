/*
 * Reads template and material paths from JSON text and refuses the entry's unread keys once its
 * fields have been visited.
 */
#include "platform/data/FieldLoader.h"

#include "platform/data/Resources.h"

namespace kolibri {

void FieldLoader::CheckUnknown() {
    data.Allow({"type", "enabled"});
    data.RejectUnknown();
}

void FieldLoader::Read(const JsonReader& j, Prefab& v) {
    if (!j.IsText()) j.Fail("expected a template path (text)");
    v.path = j.AsText();
}

void FieldLoader::Read(const JsonReader& j, MaterialRef& v) const {
    if (!j.IsText()) j.Fail("expected a material path (text)");
    v.path = j.AsText();
    // Without resources the path is still kept, with a null material.
    v.material = resources ? resources->LoadMaterial(v.path) : nullptr;
}

}  // namespace kolibri
