#pragma once
// Scene-file names and fields of every UI component, the "sprite:<name>" field type, and the
// UI's frame system. Call once at start-up after RegisterEngineTypes (again after a reset in
// tests); see UiSystem::install for where the system must sit among the World's systems.

#include "engine/scene/Reflect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A sprite field: "sprite:ui/fire" in files, null as null. An unknown sprite fails the load
// with the sprite's name.
template <>
struct FieldTraits<const ui::Sprite*> {
    static std::string kind() { return "sprite (\"sprite:<name>\")"; }
    static void read(const ui::Sprite*& out, const Json& v, ReadContext& ctx);
    static void write(const ui::Sprite* const& v, Json& out, WriteContext&);
    static void copy(const ui::Sprite* const& from, const ui::Sprite*& to, CopyContext&) { to = from; }
};

// An authored call: {"target": {"ref": 3}, "method": "OnTab", "argument": "weapons"}.
template <>
struct FieldTraits<ui::PersistentCall> {
    static std::string kind() { return "call ({\"target\", \"method\", \"argument\"})"; }
    static void read(ui::PersistentCall& out, const Json& v, ReadContext& ctx);
    static void write(const ui::PersistentCall& v, Json& out, WriteContext& ctx);
    static void copy(const ui::PersistentCall& from, ui::PersistentCall& to, CopyContext& ctx);
};

// An event stores its authored calls only; run-time listeners belong to the running game.
template <>
struct FieldTraits<ui::UiEvent> {
    static std::string kind() { return "list of calls"; }
    static void read(ui::UiEvent& out, const Json& v, ReadContext& ctx) {
        FieldTraits<std::vector<ui::PersistentCall>>::read(out.persistent, v, ctx);
    }
    static void write(const ui::UiEvent& v, Json& out, WriteContext& ctx) {
        FieldTraits<std::vector<ui::PersistentCall>>::write(v.persistent, out, ctx);
    }
    static void copy(const ui::UiEvent& from, ui::UiEvent& to, CopyContext& ctx) {
        FieldTraits<std::vector<ui::PersistentCall>>::copy(from.persistent, to.persistent, ctx);
    }
};

namespace ui {
// Registers the UI components for scene files, installs the UI system and hands engine/input
// the UI's raycast (what a gesture started on) and rect areas for touch buttons.
void RegisterUiTypes();
}  // namespace ui

}  // namespace engine
