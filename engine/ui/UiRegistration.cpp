/*
 * Connects the UI types to content loading and saving, and the UI to input. The FieldTraits
 * specialisations translate sprite references and authored event calls between JSON and memory,
 * and report wrong content through the read context. RegisterUiTypes gives names to enum values
 * and component fields, installs UiSystem, and hands the gesture and touch button code callbacks
 * into the UI. The strings given there are the names content uses, so changing one cuts off
 * content written with the old name.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/input/GestureSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldFollower.h"

namespace engine {

void FieldTraits<const ui::Sprite*>::read(const ui::Sprite*& out, const Json& v, ReadContext& ctx) {
    // Cleared before any check, so a null value means no sprite and a failed read leaves no
    // earlier pointer behind.
    out = nullptr;
    if (v.is_null()) return;
    static constexpr std::string_view kPrefix = "sprite:";
    // rfind with position 0 can match only at the start, which makes it a starts-with test:
    // "sprite:coin" passes and yields the name "coin", while "coin" alone is a wrong type.
    // is_string comes first because get<std::string> throws on other JSON types.
    if (!v.is_string() || v.get<std::string>().rfind(kPrefix, 0) != 0) detail::WrongType(ctx, v, kind());
    std::string name = v.get<std::string>().substr(kPrefix.size());
    try {
        out = ui::SpriteAtlas::instance().Find(name);
    } catch (const ContentError& e) {
        // Turns the atlas's own error into a read failure that also names the sprite asked for.
        ctx.fail(std::string("sprite \"") + name + "\" cannot load: " + e.what());
    }
    // A lookup that ends in null without throwing is reported apart from a load error, with the
    // folder in the message.
    if (!out)
        ctx.fail("no sprite \"" + name + "\" under " + (ui::SpriteAtlas::assetsRoot() / "sprites").string());
}

void FieldTraits<const ui::Sprite*>::write(const ui::Sprite* const& v, Json& out, WriteContext&) {
    // Writes the same form that read accepts, so a saved reference is found again by name: a
    // sprite named coin becomes "sprite:coin", and a null pointer becomes JSON null.
    out = v ? Json("sprite:" + v->name) : Json(nullptr);
}

void FieldTraits<ui::PersistentCall>::read(ui::PersistentCall& out, const Json& v, ReadContext& ctx) {
    // The order of the tests matters: contains("method") guards the lookup after it, because
    // operator[] on a const JSON object must not be given a missing key.
    if (!v.is_object() || !v.contains("method") || !v["method"].is_string())
        detail::WrongType(ctx, v, kind());
    out.method = v["method"].get<std::string>();
    if (out.method.empty()) ctx.fail("a call needs a method name");
    // The presence of the key decides which form of SendMessage UiEvent::Invoke uses, with the
    // argument or with the method name alone. The flag is set in both cases, so an object being
    // read over does not keep an old value.
    out.hasArgument = v.contains("argument");
    if (out.hasArgument) FieldTraits<std::string>::read(out.argument, v["argument"], ctx);
    // The key itself is required; what its value may be is left to the Ref reader.
    if (!v.contains("target")) ctx.fail("call \"" + out.method + "\" has no target");
    FieldTraits<Ref<GameObject>>::read(out.target, v["target"], ctx);
}

void FieldTraits<ui::PersistentCall>::write(const ui::PersistentCall& v, Json& out, WriteContext& ctx) {
    out = Json::object();
    // Written in every case, because read refuses a call that has no target key.
    FieldTraits<Ref<GameObject>>::write(v.target, out["target"], ctx);
    out["method"] = v.method;
    // Left out when the flag is off, so that reading the call back gives hasArgument false again.
    if (v.hasArgument) out["argument"] = v.argument;
}

void FieldTraits<ui::PersistentCall>::copy(const ui::PersistentCall& from, ui::PersistentCall& to,
                                           CopyContext& ctx) {
    // The target goes through the Ref traits because they take the copy context; the other members
    // are plain values and are assigned. A member added to PersistentCall needs a line here as
    // well as in read and write, or copies and saved content lose it.
    FieldTraits<Ref<GameObject>>::copy(from.target, to.target, ctx);
    to.method = from.method;
    to.argument = from.argument;
    to.hasArgument = from.hasArgument;
}

namespace ui {

// Enum names are set ahead of the fields that use them, and a UI base type is reflected before the
// types that name it as base: Graphic before Image, Selectable before Button.
void RegisterUiTypes() {
    // Each pair ties a spelling to a value, so a new enumerator needs a pair here before content
    // can name it.
    EnumNames<ScaleMode>::set({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    EnumNames<ImageType>::set(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::set({{"Horizontal", FillMethod::Horizontal},
                                {"Vertical", FillMethod::Vertical},
                                {"Radial360", FillMethod::Radial360}});
    EnumNames<TextAnchor>::set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    EnumNames<TextEffect>::set(
        {{"None", TextEffect::None}, {"Shadow", TextEffect::Shadow}, {"Outline", TextEffect::Outline}});
    EnumNames<HorizontalWrapMode>::set(
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    EnumNames<SliderDirection>::set({{"LeftToRight", SliderDirection::LeftToRight},
                                     {"RightToLeft", SliderDirection::RightToLeft},
                                     {"BottomToTop", SliderDirection::BottomToTop},
                                     {"TopToBottom", SliderDirection::TopToBottom}});
    EnumNames<GridConstraint>::set({{"Flexible", GridConstraint::Flexible},
                                    {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                    {"FixedRowCount", GridConstraint::FixedRowCount}});
    EnumNames<RowAlignment>::set(
        {{"Left", RowAlignment::Left}, {"Center", RowAlignment::Center}, {"Right", RowAlignment::Right}});

    // Fields bind straight to the members through member pointers, so filling one does not run its
    // setter. The names leave out the trailing underscore of the member.
    Reflect<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
    Reflect<Canvas, Behaviour>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    Reflect<CanvasScaler, Behaviour>("CanvasScaler")
        .field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
    Reflect<CanvasGroup, Behaviour>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Image, Text and UIParticleSystem name Graphic as their base, so the colour and raycast
    // fields are listed here once and not again for each of them.
    Reflect<Graphic, Behaviour>("Graphic")
        .field("color", &Graphic::color_)
        .field("raycastTarget", &Graphic::raycastTarget_);
    // The member called type goes by imageType in content; the other names in this list match
    // their members apart from the underscore.
    Reflect<Image, Graphic>("Image")
        .field("sprite", &Image::sprite_)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillCenter", &Image::fillCenter);
    Reflect<Text, Graphic>("Text")
        .field("text", &Text::text_)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .field("effect", &Text::effect)
        .field("effectColor", &Text::effectColor)
        .field("effectDistance", &Text::effectDistance)
        .field("shapeArabic", &Text::shapeArabic);
    // Shared by Button, Toggle and Slider, which name Selectable as their base and list only what
    // they add.
    Reflect<Selectable, Behaviour>("Selectable")
        .field("interactable", &Selectable::interactable_)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
    Reflect<Button, Selectable>("Button").field("onClick", &Button::onClick);
    EnumNames<UIEffectMode>::set({{"None", UIEffectMode::None}, {"Grayscale", UIEffectMode::Grayscale}});
    // effectFactor is filled without the clamp in setEffectFactor; UIEffect::Grey limits it to
    // 0..1 when it is read.
    Reflect<UIEffect, Behaviour>("UIEffect")
        .field("effectMode", &UIEffect::effectMode)
        .field("effectFactor", &UIEffect::effectFactor);
    // Only authored settings are bound; the play state, cycle time and living particles are not.
    // The constructor turns raycastTarget off, and content can turn it on through the Graphic
    // field. mainTexture lies inside material, where a pointer to a member of UIParticleSystem
    // does not reach, so it uses a getter and a setter.
    Reflect<UIParticleSystem, Graphic>("UIParticleSystem")
        .field("duration", &UIParticleSystem::duration)
        .field("looping", &UIParticleSystem::looping)
        .field("playOnAwake", &UIParticleSystem::playOnAwake)
        .field("startLifetime", &UIParticleSystem::startLifetime)
        .field("startSpeed", &UIParticleSystem::startSpeed)
        .field("startSize", &UIParticleSystem::startSize)
        .field("startRotation", &UIParticleSystem::startRotation)
        .field("angularVelocity", &UIParticleSystem::angularVelocity)
        .field("direction", &UIParticleSystem::direction)
        .field("spread", &UIParticleSystem::spread)
        .field("radius", &UIParticleSystem::radius)
        .field("gravity", &UIParticleSystem::gravity)
        .field("rateOverTime", &UIParticleSystem::rateOverTime)
        .field("burstCount", &UIParticleSystem::burstCount)
        .field("maxParticles", &UIParticleSystem::maxParticles)
        .field("endSize", &UIParticleSystem::endSize)
        .field("endColor", &UIParticleSystem::endColor)
        .property<const Sprite*>(
            "mainTexture", [](const UIParticleSystem& p) { return p.mainTexture(); },
            [](UIParticleSystem& p, const Sprite* const& s) { p.setMainTexture(s); });
    // isOn_ is filled directly, so loading calls no listener and leaves the check graphic alone;
    // Toggle::Start applies the loaded value to the graphic later.
    Reflect<Toggle, Selectable>("Toggle").field("isOn", &Toggle::isOn_).field("graphic", &Toggle::graphic);
    Reflect<Slider, Selectable>("Slider")
        .field("value", &Slider::value_)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
    Reflect<Mask, Behaviour>("Mask").field("showMaskGraphic", &Mask::showMaskGraphic);
    Reflect<GridLayoutGroup, Behaviour>("GridLayoutGroup")
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("padding", &GridLayoutGroup::padding)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
    Reflect<HorizontalLayoutGroup, Behaviour>("HorizontalLayoutGroup")
        .field("spacing", &HorizontalLayoutGroup::spacing)
        .field("padding", &HorizontalLayoutGroup::padding)
        .field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    Reflect<WorldFollower, Behaviour>("WorldFollower")
        .field("target", &WorldFollower::target)
        .field("worldOffset", &WorldFollower::worldOffset)
        .field("worldPoint", &WorldFollower::worldPoint)
        .field("keepDepth", &WorldFollower::keepDepth);
    Reflect<EventSystem, Behaviour>("EventSystem").field("dragThreshold", &EventSystem::dragThreshold);
    // The two callbacks set below capture nothing: the picker asks UiSystem::instance() on each
    // call, and the resolver works from the button it is given.
    UiSystem::install();
    // Gestures report the UI element they started on, and touch buttons on canvases take their
    // area from their rect, so moving a button in the layout moves what the finger must hit.
    GestureSystem::setUiPicker([](Vector2 p) { return UiSystem::instance().RaycastTop(p).gameObject; });
    // Gives no area in two cases: the button has no RectTransform, or its rect has not been laid
    // out yet and so has no position to report. Otherwise the rect is read afresh on each call.
    TouchButton::setAreaResolver([](const TouchButton& b) -> std::optional<Rect> {
        auto* rt = b.GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) return std::nullopt;
        return rt->worldRect();
    });
}

}  // namespace ui
}  // namespace engine
