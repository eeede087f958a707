/*
 * Finds the rect transform on a graphic's own object, looking it up anew on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace plat
