#include "platform/ui/ProgressBar.h"

#include "platform/engine/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace plat {
namespace {
RegisterType<ProgressBar> reg("ProgressBar", [](TypeBuilder<ProgressBar>& t) {
    t.Field("Max", &ProgressBar::Max);
    t.Field("Value", &ProgressBar::Value);
});
}  // namespace

float ProgressBar::fraction() const { return Max > 0 ? Mathf::Clamp01(float(Value) / float(Max)) : 0; }

void ProgressBar::Awake() { RectTransform::Of(gameObject()); }

}  // namespace plat
