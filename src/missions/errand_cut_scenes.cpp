#include "missions/errand_cut_scenes.h"

#include "missions/CarWash.h"
#include "missions/Principal.h"
#include "missions/ShopKeeper.h"
#include "platform/core/animator.h"
#include "platform/core/callback.h"
#include "platform/core/scene.h"

using namespace errand_timing;

namespace {

// A clip that only calls its events: it leaves its object where it stands.
engine::AnimationClip clip(const char* name) {
    engine::AnimationClip c;
    c.name = name;
    return c;
}

}  // namespace

void add_wash_cut_scene(CarWash& wash) {
    engine::Animator* brushes = wash.StartAnimation.get();
    if (!brushes) return;
    // With its two keys the clip moves the carrier 1 m per second: 1 m in at the foam, 3 m at the
    // rinse, 4 m when the pay button shows.
    engine::AnimationClip c = clip("Wash");
    // On the carrier itself the clip takes the bus forward through the wash, 4 m in all.
    if (&brushes->object() == wash.thisparent.get())
        c.position_keys = {{0, {0, 0, 0}}, {kWashPay, {0, 0, 4}}};
    // Events go in by rising time (1, 3, 4 s), because the animator stops at the first one not yet
    // due.
    c.events.push_back({kWashFoam, "foam", engine::bind(wash, [&wash] {
                            wash.buscolor = {0.95f, 0.97f, 1.0f, 1};
                        })});
    // The default colour is read when the event fires, not when the clip is built.
    c.events.push_back(
        {kWashRinse, "rinse", engine::bind(wash, [&wash] { wash.buscolor = wash.defaultcolor; })});
    c.events.push_back({kWashPay, "pay", engine::bind(wash, &CarWash::EnableButton)});
    brushes->add_clip(std::move(c));
    brushes->default_clip = "Wash";

    // Shown by the payment (it joins enableObjectss): it completes the mission a little later.
    engine::Scene& s = wash.scene();
    // A separate object gives the farewell its own clock, counted from the payment and not from
    // the start of the wash.
    engine::SceneObject& farewell = s.create("WashFarewell", &wash.object());
    auto& timer = farewell.add<engine::Animator>();
    engine::AnimationClip done = clip("Farewell");
    done.events.push_back({kWashFarewell, "finish", engine::bind(wash, &CarWash::finish)});
    timer.add_clip(std::move(done));
    timer.default_clip = "Farewell";
    // It must be off until the payment: switching it on enables its animator, which starts the 3 s
    // clip.
    farewell.set_active(false);
    wash.enableObjectss.emplace_back(&farewell);
}

void add_shop_cut_scene(ShopKeeper& shop) {
    engine::Animator* animation = shop.StartAnimation.get();
    if (!animation) return;
    engine::AnimationClip c = clip("Shop");
    c.events.push_back({kShopBuy, "buy", engine::bind(shop, &ShopKeeper::EnableButton)});
    animation->add_clip(std::move(c));
    animation->default_clip = "Shop";
}

void add_principal_cut_scene(Principal& principal) {
    engine::Animator* animation = principal.StartAnimation.get();
    if (!animation) return;
    engine::AnimationClip talk = clip("Talk");
    talk.events.push_back(
        {kPrincipalOffer, "offer", engine::bind(principal, &Principal::takecash)});
    animation->add_clip(std::move(talk));
    animation->default_clip = "Talk";
    // The wave replaces the talk as soon as "change" is set, and its finish event falls 2.5 s
    // after that. Set before the offer at 5 s, the trigger would cut the talk short and the offer
    // would not come.
    engine::AnimationClip wave = clip("Farewell");
    wave.events.push_back(
        {kPrincipalFarewell, "finish", engine::bind(principal, &Principal::finish)});
    animation->add_clip(std::move(wave));
    animation->add_trigger_transition("change", "Farewell");
}
