/*
 * Lets reflected fields hold a clip reference: scene data carries the prefixed name, and reading
 * it looks the clip up again.
 */
#pragma once
// Clips in scene and prefab files: "clip:<name>" (a sound under assets/sounds/) or null.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Reflect.h"

namespace engine {

template <>
struct FieldTraits<AudioClipPtr> {
    static std::string kind() { return "AudioClip (\"clip:<name>\" or null)"; }
    static void read(AudioClipPtr& out, const Json& v, ReadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string() || v.get<std::string>().rfind("clip:", 0) != 0) detail::WrongType(ctx, v, kind());
        std::string error;
        // substr(5) drops the "clip:" prefix, so "clip:door" looks up "door". A failed lookup
        // leaves the field null and reports the message Find gave.
        out = AudioClip::Find(v.get<std::string>().substr(5), error);
        if (!out) ctx.fail(error);
    }
    static void write(const AudioClipPtr& v, Json& out, WriteContext&) {
        out = v ? Json("clip:" + v->name()) : Json(nullptr);
    }
    static void copy(const AudioClipPtr& from, AudioClipPtr& to, CopyContext&) { to = from; }
};

}  // namespace engine
