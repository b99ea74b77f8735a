/*
 * Keeps a surface's colours, floats and main-texture offset behind string property names. Built-in
 * names map straight to members, while other names live in two small vectors that findNamed
 * searches from front to back. The setters overwrite a matching entry or append a new one, so a
 * name occurs at most once in each vector. The getters leave the vectors alone, so reading a name
 * does not make hasProperty report it.
 */
#include "engine/render/material.hpp"

#include <algorithm>

namespace sextet {
namespace {

// The pointer goes straight into the vector, so it is valid only until the next emplace_back on
// that list.
template <class V> V* findNamed(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [k, v] : list)
        if (k == name) return &v;
    return nullptr;
}
template <class V> const V* findNamed(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [k, v] : list)
        if (k == name) return &v;
    return nullptr;
}

}  // namespace

Material::Material(const Color& color, Shading s) : shading(s), color_(color) {}

std::shared_ptr<Material> Material::create(const Color& color, Shading s) {
    return std::make_shared<Material>(color, s);
}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    // The suffix test keeps a clone of a clone at one " (Instance)", and an unnamed material stays
    // unnamed. The copy shares the same mainTexture object, since only the pointer is copied.
    if (!m->name.empty() && !m->name.ends_with(" (Instance)")) m->name += " (Instance)";
    return m;
}

Color Material::getColor(std::string_view p) const {
    if (p == "_Color") return color_;
    if (p == "_RimColor") return rim_;
    if (p == "_EmissionColor") return emission_;
    const Color* c = findNamed(colors_, p);
    // Alpha is 0 here as well, unlike the black default of emission_, whose alpha is 1.
    return c ? *c : Color(0, 0, 0, 0);
}

void Material::setColor(std::string_view p, const Color& c) {
    if (p == "_Color") color_ = c;
    else if (p == "_RimColor") rim_ = c;
    else if (p == "_EmissionColor") emission_ = c;
    else if (Color* slot = findNamed(colors_, p)) *slot = c;
    else colors_.emplace_back(std::string(p), c);
}

bool Material::hasProperty(std::string_view p) const {
    static constexpr std::string_view builtins[] = {"_Color", "_RimColor", "_EmissionColor", "_RimPower",
                                                    "_Glossiness", "_MainTex"};
    if (std::find(std::begin(builtins), std::end(builtins), p) != std::end(builtins)) return true;
    return findNamed(colors_, p) || findNamed(floats_, p);
}

float Material::getFloat(std::string_view p) const {
    if (p == "_RimPower") return rimPower_;
    if (p == "_Glossiness") return gloss_;
    const float* f = findNamed(floats_, p);
    return f ? *f : 0.0f;
}

void Material::setFloat(std::string_view p, float v) {
    if (p == "_RimPower") rimPower_ = v;
    else if (p == "_Glossiness") gloss_ = v;
    else if (float* slot = findNamed(floats_, p)) *slot = v;
    else floats_.emplace_back(std::string(p), v);
}

void Material::setTextureOffset(std::string_view p, const Vec2& offset) {
    if (p == "_MainTex") mainTextureOffset = offset;
}

Vec2 Material::getTextureOffset(std::string_view p) const {
    return p == "_MainTex" ? mainTextureOffset : Vec2(0, 0);
}

}  // namespace sextet
