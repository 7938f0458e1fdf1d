/*
 * Walks the scene's objects once and builds two JSON arrays side by side: one entry per object,
 * and one entry per audio source found on the way. Both are joined at the end with the frame count
 * and the scene time. Keys keep the order in which they are set here, because the type is
 * ordered_json.
 */
#include "app/lib/Dump.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace vxapp {

using nlohmann::ordered_json;

ordered_json DumpScene(vx::Scene& scene) {
    ordered_json objects = ordered_json::array();
    ordered_json audio = ordered_json::array();
    for (vx::GameObject* obj : scene.AllObjects()) {
        ordered_json o;
        o["path"] = obj->Path();
        o["active"] = obj->activeInHierarchy();
        // Written only when the two flags differ: an object switched on under a switched-off
        // parent has active false and activeSelf true.
        if (obj->activeSelf() != obj->activeInHierarchy()) o["activeSelf"] = obj->activeSelf();
        const vx::Rect& b = obj->rect().canvasBounds;
        o["rect"] = {b.x, b.y, b.w, b.h};
        // The tests are separate ifs on each component, so the fields of different kinds gather in
        // one entry; a second component of the same kind overwrites the first one's field.
        for (auto& c : obj->components()) {
            if (auto* t = dynamic_cast<vx::Text*>(c.get())) o["text"] = t->text;
            if (auto* img = dynamic_cast<vx::Image*>(c.get())) {
                o["sprite"] = img->sprite;
                o["alpha"] = img->color.a;
            }
            if (auto* s = dynamic_cast<vx::Slider*>(c.get()))
                o["slider"] = {{"min", s->minValue},
                               {"max", s->maxValue},
                               {"value", s->value()},
                               {"interactable", s->interactable}};
            if (auto* btn = dynamic_cast<vx::Button*>(c.get()))
                o["button"] = {{"interactable", btn->interactable}};
            if (auto* f = dynamic_cast<vx::InputField*>(c.get()))
                o["input"] = {{"text", f->text()}, {"focused", f->isFocused()}};
            if (auto* d = dynamic_cast<vx::Dropdown*>(c.get()))
                o["dropdown"] = {{"value", d->value()}, {"options", d->options}};
            if (auto* a = dynamic_cast<vx::AudioSource*>(c.get())) {
                ordered_json s;
                s["name"] = obj->name();
                s["path"] = obj->Path();
                s["clip"] = a->clip;
                s["volume"] = a->volume();
                s["playing"] = a->isPlaying();
                s["paused"] = a->isPaused();
                s["plays"] = a->playCount();
                // Sources go to their own list, so an object with two of them yields two audio
                // entries.
                audio.push_back(std::move(s));
            }
        }
        objects.push_back(std::move(o));
    }
    ordered_json out;
    out["frame"] = scene.frameCount();
    out["time"] = scene.time();
    out["objects"] = std::move(objects);
    out["audio"] = std::move(audio);
    return out;
}

}  // namespace vxapp
