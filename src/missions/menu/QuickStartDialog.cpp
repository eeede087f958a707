/*
 * Decides at creation whether the dialog is needed: a stored 1 activates the menu and destroys the
 * dialog's object, otherwise the panel is shown and CloseDialog makes the same handover later,
 * after storing the 1.
 */
#include "missions/menu/QuickStartDialog.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"

void QuickStartDialog::Register(plat::TypeRegistry& types) {
    plat::Register<QuickStartDialog>(types, [](plat::TypeBuilder<QuickStartDialog>& t) {
        t.Field("panel", &QuickStartDialog::panel);
        t.Field("menu", &QuickStartDialog::menu);
        t.Bind("CloseDialog", &QuickStartDialog::CloseDialog);
    });
}

void QuickStartDialog::Awake() {
    Config::Init();
    if (plat::PrefStore::Current().GetInt(kClosedKey) == 1) {
        if (plat::GameObject* m = menu.get()) m->SetActive(true);
        plat::Destroy(gameObject());
        return;
    }
    if (plat::GameObject* p = panel.get()) p->SetActive(true);
    // Its first button closes it.
    if (plat::Button* close = gameObject()->GetComponentInChildren<plat::Button>(true))
        close->onClick.Add(this, [this] { CloseDialog(); });
}

// Reached from the listener added in Awake and by its bound name. The preference is written first,
// ahead of destroying the object.
void QuickStartDialog::CloseDialog() {
    plat::PrefStore::Current().SetInt(kClosedKey, 1);
    if (plat::GameObject* m = menu.get()) m->SetActive(true);
    plat::Destroy(gameObject());
}
