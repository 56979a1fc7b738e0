#pragma once

class CarWash;
class ShopKeeper;
class Principal;

// The errands' standard cut-scenes: clips on each errand's StartAnimation (and one small clip of
// its own for the car wash's farewell) whose events call the operations a scene binds, so an
// errand plays through with no input but the player's buttons. Call while the scene is built, after
// the errand's fields are set; a missing StartAnimation gets nothing.
//
// Car wash: the carrier takes the bus slowly through the brushes (when StartAnimation sits on
// `thisparent`; elsewhere its object stays put), the paint turns to foam and back to its own
// colour, then the pay button shows; once paid, the bus drives out and the mission completes 3 s
// later.
void add_wash_cut_scene(CarWash& wash);
// Shop: the bus on offer is shown for a while, then the buy button.
void add_shop_cut_scene(ShopKeeper& shop);
// Principal: the principal speaks (the typed text) and then offers the cash; after it is taken
// the principal waves and the mission completes.
void add_principal_cut_scene(Principal& principal);

// When the events fall, in seconds after the cut-scene starts.
namespace errand_timing {
inline constexpr float kWashFoam = 1.0f, kWashRinse = 3.0f, kWashPay = 4.0f;
inline constexpr float kWashFarewell = 3.0f;  // after paying
inline constexpr float kShopBuy = 3.0f;
inline constexpr float kPrincipalOffer = 5.0f, kPrincipalFarewell = 2.5f;
}  // namespace errand_timing
