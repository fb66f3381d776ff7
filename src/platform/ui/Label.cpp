/*
 * Holds a text with its look and emits it as one DrawText, with a key and a revision that tell the
 * backend when its rendered texture is stale. Setters bump the revision only when a value really
 * changes. EmitDraw bumps it too when the size on screen moves, so that comparison has to come
 * before the draw is filled in.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Bump();
}

void Label::SetFontSize(float size) {
    // Written as a negated test so that NaN is refused along with zero and negatives; infinity
    // needs the second check.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Warning("label '" + GameObject().Name() + "': font size " + std::to_string(size) + " ignored");
        return;
    }
    Change(fontSize_, size);
}

void Label::SetFont(PictureId font) { Change(font_, font); }
void Label::SetFont(const std::string& resourcePath) { SetFont(PictureRegistry::Intern(resourcePath)); }
void Label::SetAlign(TextAlign a) { Change(align_, a); }
void Label::SetVAlign(TextVAlign a) { Change(valign_, a); }
void Label::SetWrap(bool on) { Change(wrap_, on); }
void Label::SetOutline(bool on) { Change(outline_, on); }
void Label::SetRichText(bool on) { Change(richText_, on); }

void Label::EmitDraw(DrawList& list, const Affine2& toScreen, const CanvasRect& rect) {
    if (text_.empty() || color_.a <= 0.0f) return;
    ScreenPlacement p = ScreenPlacement::Of(toScreen);
    if (p.scaleX == 0.0f || p.scaleY == 0.0f) return;
    float size = fontSize_ * p.scaleY;
    float width = rect.width * p.scaleX;
    // Width counts only while wrapping, when it decides the line breaks. The starting -1 means
    // nothing was drawn yet, so the first frame does not bump. Size 32 at scale 1.5 draws at 48; a
    // later scale of 2 gives 64 and a new revision.
    if (drawnSize_ >= 0 && (size != drawnSize_ || (wrap_ && width != drawnWidth_))) Bump();
    drawnSize_ = size;
    drawnWidth_ = width;

    DrawText t;
    t.text = &text_;
    t.key = Key();
    t.revision = revision_;
    t.font = font_;
    t.size = size;
    t.color = color_;
    // The box as it stands before turning; the backend turns it about its centre.
    Vec2 centre = toScreen.Apply(rect.Center());
    t.width = width;
    t.height = rect.height * p.scaleY;
    t.x = centre.x - t.width * 0.5f;
    t.y = centre.y - t.height * 0.5f;
    t.rotationDeg = p.rotationDeg;
    t.align = align_;
    t.valign = valign_;
    t.wrap = wrap_;
    t.rightToLeft = rightToLeft_;
    t.keepDigitsAsWritten = keepDigits_;
    t.richText = richText_;
    t.outline = outline_;
    list.Add(t);
}

} // namespace platform
