/*
 * Shows one picture at a time in a fixed frame and places a ring over it. Awake must run first,
 * because it notes the frame and ring sizes that ShowImage and Highlight calculate from. Those two
 * are independent, so a new picture leaves the old ring until Highlight is called.
 */
#include "missions/briefing/BriefingImageController.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

using namespace plat;

void BriefingImageController::Register(TypeRegistry& types) {
    plat::Register<BriefingImageController>(types, [](TypeBuilder<BriefingImageController>& t) {
        t.Field("slideImage", &BriefingImageController::slideImage);
        t.Field("highlighterIcon", &BriefingImageController::highlighterIcon);
    });
}

// ShowImage resizes this same rectangle, so the frame has to be measured once, before any picture
// is shown. Measured later, it would be the size of the last picture.
void BriefingImageController::Awake() {
    if (RawImage* image = slideImage.get()) {
        const Vector2 frame = image->rectTransform()->size();
        rawImageOriginWidth = int(std::lround(frame.x));
        rawImageOriginHeight = int(std::lround(frame.y));
    }
    if (RectTransform* ring = highlighterIcon.get()) highlighterDefaultSize = ring->size().x;
}

void BriefingImageController::ShowImage(const std::string& resourceName) {
    RawImage* image = slideImage.get();
    if (!image) return;
    const std::string path = "Briefing/Images/" + resourceName;
    std::shared_ptr<Texture> picture = Texture::Load(path);
    // The size test also keeps the divisions below from dividing by zero.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        Log::ErrorFormat("Failed to find {0}", resourceName);
        return;
    }
    image->texture = path;
    image->gameObject()->SetActive(true);
    // Whole pixels, as the frame was noted: the longer side of the picture fills the frame.
    const int w = picture->width(), h = picture->height();
    int width, height;
    if (h < w) {
        width = rawImageOriginWidth;
        // Multiplies before dividing, because the integer quotient h / w would be 0 here. In a 400
        // by 400 frame an 800 by 600 picture becomes 400 wide and 600 * 400 / 800 = 300 high. A
        // square picture takes the other branch.
        height = h * rawImageOriginWidth / w;
    } else {
        height = rawImageOriginHeight;
        width = w * rawImageOriginHeight / h;
    }
    image->rectTransform()->SetSize({float(width), float(height)});
}

void BriefingImageController::Highlight(const std::optional<Vector3>& h) {
    RectTransform* ring = highlighterIcon.get();
    if (!ring) return;
    if (!h) {
        ring->gameObject()->SetActive(false);
        return;
    }
    // Both axes in half-widths, so a ring sits where it was aimed whatever the picture's shape.
    const int half = rawImageOriginWidth / 2;
    const RawImage* image = slideImage.get();
    const Vector2 centre = image ? image->rectTransform()->anchoredPosition() : Vector2{};
    // With a frame 400 wide, half is 200, so x 0.5 and y -0.25 move the ring by 100 and -50 from
    // the picture's centre.
    ring->set_anchoredPosition(centre + Vector2{h->x * float(half), h->y * float(half)});
    ring->gameObject()->SetActive(true);
    // Scales from the size noted in Awake, not the current one, so factors don't build up from
    // slide to slide.
    const float size = highlighterDefaultSize * h->z;
    ring->SetSize({size, size});
}

void BriefingImageController::Clear() {
    if (RawImage* image = slideImage.get()) image->gameObject()->SetActive(false);
    if (RectTransform* ring = highlighterIcon.get()) ring->gameObject()->SetActive(false);
}
