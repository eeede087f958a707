#include "platform/ui/RawImage.h"

namespace plat {
namespace {
RegisterType<RawImage> reg("RawImage", &RawImage::DescribeFields);
}

void RawImage::DescribeFields(TypeBuilder<RawImage>& t) {
    DescribeGraphicFields(t);
    t.Field("texture", &RawImage::texture);
    t.Custom("uvRect", [](RawImage& r, const Json& j, LoadContext& ctx) {
        Vector4 v;
        if (!FieldCodec<Vector4>::Read(j, v, ctx)) return false;
        r.uvRect = Rect{v.x, v.y, v.z, v.w};
        return true;
    });
}

}  // namespace plat
