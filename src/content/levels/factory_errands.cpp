// The errands as level files set them up: their cameras, panels, lists and cut-scene animation.
// The cut-scenes themselves are the files' own animations (their events call EnableButton,
// takecash and finish), so each level decides how its errand plays and ends.
#include "content/levels/factory.h"
#include "missions/CarWash.h"
#include "missions/GameManager.h"
#include "missions/Principal.h"
#include "missions/ShopKeeper.h"
#include "platform/core/animator.h"
#include "platform/ui/ui.h"

namespace content::levels {

namespace {

using engine::Ref;

// A field left out gives an empty reference silently, while one that names a missing object is
// logged by ref. Errands can therefore omit optional objects without filling the log.
Ref<engine::SceneObject> obj(const Json& f, const char* field, const Linker& l) {
    return f.contains(field) ? l.ref(f[field]) : Ref<engine::SceneObject>();
}
// StartAnimation is read without a presence check, so an errand has to carry the key. A path to an
// object with no Animator gives an empty reference and no log entry.
Ref<engine::Animator> animator(const Json& f, const Linker& l) {
    return Ref<engine::Animator>(l.component<engine::Animator>(f["StartAnimation"]));
}
// Looks for the GameManager component on the named object, not just the object, and a failed
// lookup is not logged.
Ref<GameManager> manager(const Json& f, const char* field, const Linker& l) {
    return f.contains(field) ? Ref<GameManager>(l.component<GameManager>(f[field]))
                             : Ref<GameManager>();
}
// A missing field gives an empty list. Null entries in a list that is present stay as empty
// references, so code that walks it must expect gaps.
ObjectList list(const Json& f, const char* field, const Linker& l) {
    return f.contains(field) ? l.refs(f[field]) : ObjectList{};
}

}  // namespace

void add_errand_makers(std::map<std::string, ComponentMaker>& m) {
    {
        auto c = maker_for<CarWash>([](CarWash& x, const Json& f, const Linker& l) {
            x.Camera = obj(f, "Camera", l);
            x.Cinematic = obj(f, "Cinematic", l);
            x.BusCamera = obj(f, "BusCamera", l);
            x.Button = obj(f, "Button", l);
            x.gamemanager = manager(f, "gamemanager", l);
            x.ObjectsDisbale = list(f, "ObjectsDisbale", l);
            x.enableObjectss = list(f, "enableObjectss", l);
            x.StartAnimation = animator(f, l);
            x.BusP = obj(f, "BusP", l);
            x.thisparent = obj(f, "thisparent", l);
            // This is the colour that a "defaultcolor" paint event puts back on the bus. A missing
            // or unreadable value keeps the component's own default.
            x.defaultcolor = color_of(f.value("defaultcolor", Json()), x.defaultcolor);
        });
        // These strings are what level data writes after the dot, as in "CarWash.finish". Renaming
        // one without changing the data turns its calls into logged faults with empty callbacks.
        add_operation(c, "DisableObjects", &CarWash::DisableObjects);
        add_operation(c, "EnableButton", &CarWash::EnableButton);
        add_operation(c, "buyButton", &CarWash::buyButton);
        add_operation(c, "finish", &CarWash::finish);
        // The maker is copied into the table, so its operations must be added before this line;
        // later changes to c would not reach it.
        m["CarWash"] = c;
    }
    {
        auto c = maker_for<ShopKeeper>([](ShopKeeper& x, const Json& f, const Linker& l) {
            x.character = obj(f, "character", l);
            x.CharacterP = obj(f, "CharacterP", l);
            x.Camera = obj(f, "Camera", l);
            x.Cinematic = obj(f, "Cinematic", l);
            x.BusCamera = obj(f, "BusCamera", l);
            x.Bus = obj(f, "Bus", l);
            x.Button = obj(f, "Button", l);
            x.Circle = obj(f, "Circle", l);
            x.text = obj(f, "text", l);
            x.gamemanager = manager(f, "gamemanager", l);
            x.ObjectsDisbale = list(f, "ObjectsDisbale", l);
            x.StartAnimation = animator(f, l);
        });
        // The names match those of CarWash without clashing, because each maker has its own map:
        // "ShopKeeper.finish" and "CarWash.finish" are told apart by the part before the dot.
        add_operation(c, "DisableObjects", &ShopKeeper::DisableObjects);
        add_operation(c, "EnableButton", &ShopKeeper::EnableButton);
        add_operation(c, "buyButton", &ShopKeeper::buyButton);
        add_operation(c, "finish", &ShopKeeper::finish);
        m["ShopKeeper"] = c;
    }
    {
        auto c = maker_for<Principal>([](Principal& x, const Json& f, const Linker& l) {
            x.character = obj(f, "character", l);
            x.CharacterP = obj(f, "CharacterP", l);
            x.Camera = obj(f, "Camera", l);
            x.Cinematic = obj(f, "Cinematic", l);
            x.Circle = obj(f, "Circle", l);
            x.gamemanager = manager(f, "gamemanager", l);
            x.StartAnimation = animator(f, l);
            x.Character_arrow = obj(f, "Character_arrow", l);
            x.Bus_arrow = obj(f, "Bus_arrow", l);
            x.Bus_Point = obj(f, "Bus_Point", l);
            x.TakeButton = obj(f, "TakeButton", l);
            x.cashimage = obj(f, "cashimage", l);
            x.typing = obj(f, "typing", l);
            x.ObjectsDisbale = list(f, "ObjectsDisbale", l);
            x.EnableObjects = list(f, "EnableObjects", l);
            // Each path adds an entry even when its object has no Image, so the list keeps the
            // file's length and order and may hold empty references.
            for (const auto& path : f.value("disableimage", Json::array()))
                x.disableimage.emplace_back(l.component<engine::Image>(path));
        });
        // Principal has takecash and enableBusPoint in place of EnableButton and buyButton, so
        // data written for the other errands cannot be reused here with only the type name
        // changed.
        add_operation(c, "DisableObjects", &Principal::DisableObjects);
        add_operation(c, "takecash", &Principal::takecash);
        add_operation(c, "enableBusPoint", &Principal::enableBusPoint);
        add_operation(c, "finish", &Principal::finish);
        m["Principal"] = c;
    }
}

}  // namespace content::levels
