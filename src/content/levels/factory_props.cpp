// The props the bus's rules fire and the small world behaviours, as level files name them.
#include "content/levels/factory.h"
#include "missions/AirBalloonMove.h"
#include "missions/DummyManager.h"
#include "missions/ExtraEffect.h"
#include "missions/GameManager.h"
#include "missions/MoveArrowOffset.h"
#include "missions/SecondaryCamera.h"
#include "missions/SelfDestroyer.h"
#include "missions/UITextTypeWriter.h"
#include "missions/carsCollider.h"
#include "missions/cubeposition.h"
#include "missions/moveslide.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "missions/offobjects.h"
#include "missions/rotateFan.h"
#include "missions/runingCar.h"
#include "missions/triggersOptimized.h"
#include "platform/core/audio.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

namespace content::levels {

namespace {

using engine::Ref;

// Optional references go through here: an absent field gives an empty Ref, and a present one is
// handed to the linker, which looks for a component of type T. Code that uses such a field has to
// allow for the empty case, as the nextPickPoint maker does with cubeRenderer.
template <class T>
Ref<T> comp(const Json& f, const char* field, const Linker& l) {
    return f.contains(field) ? Ref<T>(l.component<T>(f[field])) : Ref<T>();
}

// The same rule as comp, but for a scene object itself: no field, no lookup, and the Ref stays
// empty.
Ref<engine::SceneObject> obj(const Json& f, const char* field, const Linker& l) {
    return f.contains(field) ? l.ref(f[field]) : Ref<engine::SceneObject>();
}

}  // namespace

// Fills m with one maker per component name. The key must equal the name written in the level
// files, odd spelling included, because that string is what ties a file's entry to its class.
// Assigning through m[...] replaces a maker already held under the same name.
void add_prop_makers(std::map<std::string, ComponentMaker>& m) {
    {
        auto c = maker_for<nextCheckpoint>([](nextCheckpoint& x, const Json& f, const Linker& l) {
            x.nextWaypoint = obj(f, "nextWaypoint", l);
            // value() falls back when the key is absent; a value of the wrong kind does not get
            // the fallback.
            x.showNotification = f.value("showNotification", false);
            x.notification = f.value("notification", "");
            x.cubeRenderer = comp<engine::MeshRenderer>(f, "cubeRenderer", l);
        });
        // Operations are attached to the local maker before it is stored, since the map keeps a
        // ComponentMaker of its own. The string is the name by which the operation is called, so
        // renaming the method must leave it alone.
        add_operation(c, "ChangeColor", &nextCheckpoint::ChangeColor);
        m["nextCheckpoint"] = c;
    }
    {
        auto c = maker_for<nextPickPoint>([](nextPickPoint& x, const Json& f, const Linker& l) {
            x.nextPoint = obj(f, "nextPoint", l);
            x.cubeRenderer = comp<engine::MeshRenderer>(f, "cubeRenderer", l);
            // Turning the marker green must touch this marker only.
            if (x.cubeRenderer) x.cubeRenderer->own_material();
            x.stundents = obj(f, "stundents", l);
        });
        add_operation(c, "ChangeColor", &nextPickPoint::ChangeColor);
        m["nextPickPoint"] = c;
    }
    {
        auto c = maker_for<AirBalloonMove>([](AirBalloonMove& x, const Json& f, const Linker& l) {
            // A template, unlike the object references above, is looked up through templ. The
            // field is read without a contains test, so this maker counts on it being there.
            x.coinCollected = l.templ(f["coinCollected"]);
        });
        add_operation(c, "ThrowCoin", &AirBalloonMove::ThrowCoin);
        m["AirBalloonMove"] = c;
    }
    {
        auto c = maker_for<ExtraEffect>([](ExtraEffect& x, const Json& f, const Linker& l) {
            x.effect = l.templ(f["effect"]);
        });
        add_operation(c, "ShowEffect", &ExtraEffect::ShowEffect);
        m["ExtraEffect"] = c;
    }
    m["runingCar"] = maker_for<runingCar>([](runingCar& x, const Json& f, const Linker& l) {
        x.ThisAnimation = comp<engine::Animator>(f, "ThisAnimation", l);
    });
    m["moveslide"] = maker_for<moveslide>([](moveslide& x, const Json& f, const Linker& l) {
        x.ThisAnimation = comp<engine::Animator>(f, "ThisAnimation", l);
    });
    m["offobjects"] = maker_for<offobjects>([](offobjects& x, const Json& f, const Linker& l) {
        // A list of references, resolved in one call; the animator beside it stays optional
        // through comp.
        x.offtheseobjects = l.refs(f["offtheseobjects"]);
        x.dooranimtion = comp<engine::Animator>(f, "dooranimtion", l);
    });
    m["triggersOptimized"] =
        maker_for<triggersOptimized>([](triggersOptimized& x, const Json& f, const Linker& l) {
            x.offobjects = l.refs(f["offobjects"]);
        });
    // The fallback is the component's current speed, so a file without the field keeps the class's
    // own default and that number lives in one place.
    m["rotateFan"] = maker_for<rotateFan>(
        [](rotateFan& x, const Json& f, const Linker&) { x.speed = f.value("speed", x.speed); });
    m["cubeposition"] = maker_for<cubeposition>(
        [](cubeposition& x, const Json& f, const Linker& l) { x.pos = obj(f, "pos", l); });
    m["SecondaryCamera"] =
        maker_for<SecondaryCamera>([](SecondaryCamera& x, const Json& f, const Linker& l) {
            x.camera = comp<engine::Camera>(f, "camera", l);
        });
    // Takes no fields from the file, hence no filling function.
    m["SelfDestroyer"] = maker_for<SelfDestroyer>();
    m["MoveArrowOffset"] =
        maker_for<MoveArrowOffset>([](MoveArrowOffset& x, const Json& f, const Linker&) {
            // As with rotateFan, the class's default survives when the file says nothing.
            x.scrollSpeed = f.value("scrollSpeed", x.scrollSpeed);
        });
    {
        auto c =
            maker_for<UITextTypeWriter>([](UITextTypeWriter& x, const Json& f, const Linker& l) {
                x.textToBeTyped = comp<engine::Text>(f, "textToBeTyped", l);
                // With no text in the file, the string is set to empty.
                x.text = f.value("text", "");
                x.audioSource = comp<engine::AudioSource>(f, "audioSource", l);
            });
        add_operation(c, "StartTyping", &UITextTypeWriter::StartTyping);
        m["UITextTypeWriter"] = c;
    }
    {
        auto c = maker_for<DummyManager>(
            [](DummyManager& x, const Json& f, const Linker& l) { x.bus = obj(f, "bus", l); });
        m["DummyManager"] = c;
    }
    m["carsCollider"] =
        maker_for<carsCollider>([](carsCollider& x, const Json& f, const Linker& l) {
            // Gives the same result as comp<GameManager> would: without the field, gameManager is
            // left as the component was constructed.
            if (f.contains("gameManager"))
                x.gameManager = Ref<GameManager>(l.component<GameManager>(f["gameManager"]));
        });
}

}  // namespace content::levels
