#include "games/brakka/number_label.hpp"

#include <algorithm>

namespace sextet::brakka {
namespace {
constexpr float kTwoDigitSize = 0.58f;    // em of a one- or two-digit value, in box units
constexpr float kFaceWidth = 0.84f;      // what the widest value may cover
constexpr float kDigitWidth = 0.62f;     // a digit's advance, in em
}  // namespace

TextMesh& makeNumberLabel(GameObject& box, float boxSize) {
    GameObject& go = GameObject::create("Number", &box.transform());
    // On the top face, which the camera sees best, reading across the lane.
    go.transform().setLocalPosition({0, boxSize * 0.5f + 0.006f, -0.04f});
    go.transform().setLocalEulerAngles({90, 0, 0});
    auto& text = go.addComponent<TextMesh>();
    text.fontSize = 10;
    text.characterSize = kTwoDigitSize;
    text.bold = true;
    text.color = Color(0.07f, 0.08f, 0.16f, 1);   // dark ink reads on every band
    text.sortingOrder = 1;
    return text;
}

void showNumber(TextMesh& label, const std::string& digits) {
    if (label.text == digits) return;
    label.text = digits;
    const float n = static_cast<float>(std::max<std::size_t>(digits.size(), 2));
    label.characterSize = std::min(kTwoDigitSize, kFaceWidth / (n * kDigitWidth));
}

}  // namespace sextet::brakka
