/*
 * Builds a JSON picture of the scene with strings passed through a UTF-8 clean-up and image
 * colours given as hex. DumpScene makes the JSON value, with audio sources gathered in a list
 * beside the objects, and DumpText serialises that value. TintHex is used for image tints and can
 * be called on its own.
 */
#include "app/script/Dump.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace vxapp {

using nlohmann::ordered_json;

namespace {

// By default nlohmann's dump() throws on malformed UTF-8, so a single bad name or typed text could
// lose the whole dump. New string fields should pass through here too.
std::string Clean(const std::string& s) {
    return vx::utf8::Sanitize(s);
}

}  // namespace

std::string TintHex(const vx::Color& c) {
    // Clamps to 0..1 before scaling, so each channel fits two hex digits: 0.5 gives 127.5, rounded
    // to 128, written 80. NaN and both infinities become 00.
    auto byte = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255)) : 0;
    };
    char buf[16];
    // Red, green, blue, alpha: (1, 0.5, 0, 1) gives #FF8000FF. That is 9 characters and a
    // terminator, which fits the buffer.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

ordered_json DumpScene(vx::Scene& scene) {
    ordered_json objects = ordered_json::array();
    ordered_json audio = ordered_json::array();
    for (vx::GameObject* obj : scene.AllObjects()) {
        ordered_json o;
        o["path"] = Clean(obj->Path());
        o["active"] = obj->activeInHierarchy();
        // Left out when both flags agree, so a reader should take a missing activeSelf as equal to
        // active.
        if (obj->activeSelf() != obj->activeInHierarchy()) o["activeSelf"] = obj->activeSelf();
        const vx::Rect& b = obj->rect().canvasBounds;
        o["rect"] = {b.x, b.y, b.w, b.h};
        for (auto& c : obj->components()) {
            if (auto* t = dynamic_cast<vx::Text*>(c.get())) o["text"] = Clean(t->text);
            if (auto* img = dynamic_cast<vx::Image*>(c.get())) {
                o["sprite"] = Clean(img->sprite);
                o["tint"] = TintHex(img->color);
                // The unrounded value beside the tint: an alpha of 0.001 already reads 00 in the
                // hex form.
                o["alpha"] = img->color.a;
            }
            if (auto* s = dynamic_cast<vx::Slider*>(c.get()))
                o["slider"] = {{"min", s->minValue},
                               {"max", s->maxValue},
                               {"value", s->value()},
                               {"interactable", s->interactable}};
            if (auto* btn = dynamic_cast<vx::Button*>(c.get()))
                o["button"] = {{"interactable", btn->interactable}, {"enabled", btn->enabled()}};
            if (auto* f = dynamic_cast<vx::InputField*>(c.get()))
                o["input"] = {{"text", Clean(f->text())}, {"focused", f->isFocused()}};
            if (auto* d = dynamic_cast<vx::Dropdown*>(c.get())) {
                // Copied one by one because each option needs its own clean-up.
                ordered_json options = ordered_json::array();
                for (const std::string& option : d->options) options.push_back(Clean(option));
                o["dropdown"] = {{"value", d->value()}, {"options", std::move(options)}};
            }
            if (auto* a = dynamic_cast<vx::AudioSource*>(c.get())) {
                ordered_json s;
                s["name"] = Clean(obj->name());
                s["path"] = Clean(obj->Path());
                s["clip"] = Clean(a->clip);
                s["volume"] = a->volume();
                s["playing"] = a->isPlaying();
                s["paused"] = a->isPaused();
                s["plays"] = a->playCount();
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

std::string DumpText(vx::Scene& scene) {
    // Every string above is already well-formed; replacing is the rule should one be missed.
    return DumpScene(scene).dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace vxapp
