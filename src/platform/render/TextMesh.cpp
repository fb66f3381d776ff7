/*
 * Holds the settings of a text label and turns them into at most one DrawText command per call.
 * Each setter raises revision_ only when its value really changes, and Emit copies that number
 * into the command next to a key built from the object's handle, so a reader of the list can tell
 * an edited label from an unchanged one. Position, scale and rotation come fresh from the object's
 * transform and do not touch the revision.
 */
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void TextMesh::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
}
void TextMesh::SetCharacterSize(float s) {
    if (s != characterSize_) ++revision_;
    characterSize_ = s;
}
void TextMesh::SetFontSize(int s) {
    if (s != fontSize_) ++revision_;
    fontSize_ = s;
}
void TextMesh::SetColor(Color c) {
    if (!(c == color_)) ++revision_;
    color_ = c;
}
void TextMesh::SetFont(PictureId f) {
    if (f != font_) ++revision_;
    font_ = f;
}
void TextMesh::SetAlignment(TextAlign a) {
    if (a != align_) ++revision_;
    align_ = a;
}
void TextMesh::SetOutline(bool on) {
    if (on != outline_) ++revision_;
    outline_ = on;
}
void TextMesh::SetRightToLeft(bool on) {
    if (on != rightToLeft_) ++revision_;
    rightToLeft_ = on;
}
void TextMesh::SetRichText(bool on) {
    if (on != richText_) ++revision_;
    richText_ = on;
}

void TextMesh::Emit(DrawList& list, const CameraView& camera) const {
    if (text_.empty() || color_.a <= 0.0f) return;
    const Transform& t = GameObject().GetTransform();
    Vec3 scale = t.LossyScale();
    float ppu = camera.pixelsPerUnit;
    float lineHeight = characterSize_ * std::fabs(scale.y) * ppu;
    // A positive font size wins over the character size: 40 at scale 1 and 50 pixels per unit
    // gives 40 * 1 * 0.5 = 20.
    if (fontSize_ > 0) lineHeight = fontSize_ * std::fabs(scale.y) * (ppu / 100.0f);
    if (lineHeight < 1.0f) return;
    Vec3 p = t.Position();
    Vec2 at{(p.x - camera.centerX) * ppu + kReferenceWidth * 0.5f, kReferenceHeight * 0.5f - (p.y - camera.centerY) * ppu};
    DrawText d;
    // Only the address goes into the list, so the label must outlive the command.
    d.text = &text_;
    d.key = (static_cast<uint64_t>(HandleSlot()) << 32) | HandleGeneration();
    d.revision = revision_;
    d.font = font_;
    d.size = lineHeight;
    d.color = color_;
    // A generous box centred on the anchor; the backend aligns inside it.
    float boxW = lineHeight * 0.6f * static_cast<float>(text_.size() + 2);
    d.width = boxW;
    d.height = lineHeight * 1.5f;
    // x is the box's left edge: for an anchor at 300 and a box 100 wide, Left gives 300, Right
    // 200, Center 250.
    d.x = align_ == TextAlign::Left ? at.x : align_ == TextAlign::Right ? at.x - boxW : at.x - boxW * 0.5f;
    d.y = at.y - d.height * 0.5f;
    d.rotationDeg = t.Rotation();
    d.align = align_;
    d.valign = TextVAlign::Middle;
    d.rightToLeft = rightToLeft_;
    d.keepDigitsAsWritten = true;
    d.richText = richText_;
    d.outline = outline_;
    list.Add(d);
}

} // namespace platform
