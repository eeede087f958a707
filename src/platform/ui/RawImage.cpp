/*
 * Describes the image's loadable fields on top of those shared by graphics.
 */
#include "platform/ui/RawImage.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
void RawImage::DescribeFields(TypeBuilder<RawImage>& t) {
    DescribeGraphicFields(t);
    t.Field("texture", &RawImage::texture);
    // Read as a four-part vector whose z and w become width and height; a failed read leaves
    // uvRect unchanged.
    t.Custom("uvRect", [](RawImage& r, const Json& j, LoadContext& ctx) {
        Vector4 v;
        if (!FieldCodec<Vector4>::Read(j, v, ctx)) return false;
        r.uvRect = Rect{v.x, v.y, v.z, v.w};
        return true;
    });
}

void RawImage::Register(TypeRegistry& types) {
    plat::Register<RawImage>(types, &RawImage::DescribeFields);
}

}  // namespace plat
