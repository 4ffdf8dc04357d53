#pragma once
// The game's static helpers: the save-file codec (one record per file as an MS-NRBF stream),
// the table reader, the audio mixer levels, the movement-animation flags, a geometry helper,
// child removal, and the one shared camera-shake handle.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Result.h"
#include "engine/nrbf/Writer.h"
#include "engine/tween/TweenHandle.h"
#include "game/data/RecordCodec.h"
#include "game/data/SaveFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TovelFunc {
public:
    TovelFunc() = delete;

    // The largest save file read at all: the real ones are well under a kilobyte, so anything
    // near this is damage, refused from its size before a byte is read.
    static constexpr std::uintmax_t kMaxSaveFileBytes = 1u << 20;

    // Replaces the file whole (see SaveFile::WriteWhole); the error says which file and why.
    template <class T>
    static engine::nrbf::Status BinarySerialize(
        const T& t, const std::string& filePath,
        tovelKit::SaveFile::Flush flush = tovelKit::SaveFile::Flush::ToDisk) {
        auto root = tovelKit::RecordCodec<T>::ToValue(t);
        if (!root) return Failed("cannot write", filePath, root.error());
        auto bytes = engine::nrbf::Write(*root);
        if (!bytes) return Failed("cannot write", filePath, bytes.error());
        return tovelKit::SaveFile::WriteWhole(filePath, *bytes, flush);
    }

    // The record of an existing file; the error says which file and what was wrong where.
    template <class T>
    static engine::nrbf::Result<T> BinaryDeserialize(const std::string& filePath) {
        auto bytes = tovelKit::SaveFile::Read(filePath, kMaxSaveFileBytes);
        if (!bytes) return bytes.error();
        auto root = engine::nrbf::Read(*bytes);
        if (!root) return Failed("cannot read", filePath, root.error());
        auto record = tovelKit::RecordCodec<T>::FromValue(*root);
        if (!record) return Failed("cannot read", filePath, record.error());
        return record;
    }

    // Rows of cells of a table text (defined with the tables).
    static std::vector<std::vector<std::string>> CSVRead(const std::string& text);

    // The audio mixer "AudioMixer": sets one exposed parameter, false when it has none such.
    // By default the engine's mixer resource when the audio module is built in; without a
    // mixer the level calls do nothing.
    using MixerSetFloat = std::function<bool(std::string_view parameter, float value)>;
    static MixerSetFloat EngineMixer();                 // empty when the build has no audio module
    static void SetAudioMixer(MixerSetFloat setFloat);  // empty: no mixer
    static bool HasAudioMixer();
    static void SetMixerLevel(std::string_view parameter, float value);

    // f in 0..1 (clamped), 1 full level, 0 silent: -80 dB to 0 dB.
    static void SetSFXValue(float f);
    static void SetBGMValue(float f);
    // The music filter while a sniper scope is zoomed.
    static void SetBGMEQValue(bool zoom);

    // Any animator with SetBool(name, value).
    template <class Animator>
    static void OnDisableAnimation(Animator* animator) {
        if (!animator) return;
        animator->SetBool("isRunning", false);
        animator->SetBool("isWalking", false);
        animator->SetBool("isSprinting", false);
    }

    // Signed degrees in -180..180 of the horizontal part of v from +z, positive towards +x.
    static float HorizontalAngle(const engine::Vector3& v);

    // Detaches every child of t and destroys it at the end of the frame.
    static void DestroyChildren(engine::Transform* t);

    // Makes the main textures of obj's materials load now rather than at first display: every
    // renderer in obj and its descendants, inactive ones included, every material slot that
    // exists and has "_MainTex". Any renderer type with `materials` (engine::Renderer in the
    // game; the render module is not a dependency of this one). Gives the textures touched.
    template <class RendererT>
    static int TextureCaching(engine::GameObject* obj) {
        if (!obj) return 0;
        int touched = 0;
        for (RendererT* renderer : obj->GetComponentsInChildren<RendererT>(true)) {
            for (const auto& material : renderer->materials) {
                if (!material || !material->HasProperty("_MainTex")) continue;
                if (material->mainTexture()) ++touched;
            }
        }
        return touched;
    }

    // The camera shake in progress; an explosion starts one only when this is not playing.
    inline static engine::TweenHandle cameraTweener;

private:
    static engine::nrbf::Error Failed(std::string_view what, const std::string& filePath,
                                      const engine::nrbf::Error& e) {
        return engine::nrbf::MakeError(e.code, fmt::format("{} {}: {}", what, filePath, e.message));
    }
};
