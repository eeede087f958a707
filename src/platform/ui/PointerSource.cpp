/*
 * Builds each kind of pointer from a fresh source, filling in the kind and the fields that belong
 * to it. The rest keep their defaults, so nothing carries over from an earlier pointer.
 */
#include "platform/ui/PointerSource.h"

#include "platform/render/Camera.h"

namespace plat {

PointerSource PointerSource::FromRay(const Ray& r, float maxDistance) {
    PointerSource s;
    s.kind = Kind::Ray;
    s.ray = r;
    s.maxDistance = maxDistance;
    return s;
}

PointerSource PointerSource::FromCursor(Vector2 screen, Camera* camera) {
    PointerSource s;
    s.kind = Kind::Cursor;
    s.screenPosition = screen;
    s.camera = camera;
    return s;
}

PointerSource PointerSource::FromPoke(Vector3 worldPoint) {
    PointerSource s;
    s.kind = Kind::Poke;
    s.point = worldPoint;
    return s;
}

}  // namespace plat
