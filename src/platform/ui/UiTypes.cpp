/*
 * Adds the UI component types to a type registry in one call. The static Register of each class
 * does the work; those of Toggle and TreeView, for instance, pass on a DescribeFields function
 * that names the members to expose. A new component has to be added here by hand, along with its
 * header, since nothing in this code finds types by itself.
 */
#include "platform/ui/UiTypes.h"

#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/TreeView.h"

namespace plat {

void RegisterUiTypes(TypeRegistry& types) {
    RegisterRenderTypes(types);
    // From here the calls are alphabetical, like the includes, which makes a gap easy to spot.
    Button::Register(types);
    Canvas::Register(types);
    CanvasScaler::Register(types);
    EventSystem::Register(types);
    EventTrigger::Register(types);
    Image::Register(types);
    InputField::Register(types);
    LayoutGroup::Register(types);
    ListBox::Register(types);
    ListView::Register(types);
    PointerInputModule::Register(types);
    ProgressBar::Register(types);
    RawImage::Register(types);
    RectTransform::Register(types);
    ScrollView::Register(types);
    Slider::Register(types);
    Table::Register(types);
    Text::Register(types);
    Toggle::Register(types);
    ToggleGroup::Register(types);
    TreeView::Register(types);
}

}  // namespace plat
