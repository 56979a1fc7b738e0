#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using namespace engine;

namespace {
struct Panel {
    Button* back;
    Button* front;
};

SceneObject& make_button(Scene& s, SceneObject& parent, const std::string& name, Vec2 at,
                         int* clicks) {
    auto& o = s.create(name, &parent);
    auto& r = o.add<UiRect>();
    r.offset = at;
    r.size = {200, 100};
    o.add<Image>();
    o.add<Button>().bind(name, [clicks] { ++*clicks; });
    return o;
}

void tap(testing_support::TestEngine& e, Vec2 p) {
    e->input().queue_pointer(PointerEvent::Type::Down, p);
    e.frames(1);
    e->input().queue_pointer(PointerEvent::Type::Up, p);
    e.frames(1);
}
}  // namespace

TEST(UiClicks, GoToTheTopmostClickableButton) {
    testing_support::TestEngine e;
    int back = 0, front = 0;
    SceneObject *front_obj = nullptr, *cover = nullptr;
    e.start([&](Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        make_button(s, canvas, "back", {0, 0}, &back);
        front_obj = &make_button(s, canvas, "front", {50, 0}, &front);
        cover = &s.create("cover", &canvas);
        cover->add<UiRect>().stretch = true;
        cover->add<Image>();
        cover->set_active(false);
    });
    tap(e, {640, 360});  // both buttons lie here; the later one is on top
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);

    front_obj->get<Button>()->clickable = false;  // an unclickable button still catches the tap
    tap(e, {640, 360});
    EXPECT_EQ(back, 0);
    tap(e, {560, 360});  // only the back button lies here
    EXPECT_EQ(back, 1);

    cover->set_active(true);  // a full-screen panel blocks everything behind it
    tap(e, {560, 360});
    EXPECT_EQ(back, 1);
}

TEST(UiClicks, ReleaseOffTheButtonDoesNotClick) {
    testing_support::TestEngine e;
    int clicks = 0;
    e.start([&](Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        make_button(s, canvas, "b", {0, 0}, &clicks);
    });
    e->input().queue_pointer(PointerEvent::Type::Down, {640, 360});
    e.frames(1);
    e->input().queue_pointer(PointerEvent::Type::Up, {10, 10});
    e.frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST(ImageFade, FollowsGameTime) {
    testing_support::TestEngine e;
    Image* img = nullptr;
    e.start([&](Scene& s) { img = &s.create("img").add<Image>(); });
    e.frames(1);
    img->set_alpha(1);
    img->fade_alpha(0, 1.0f);
    e.seconds(0.5);
    EXPECT_NEAR(img->alpha(), 0.5f, 0.02f);
    e->clock().time_scale = 0;
    e.seconds(1);
    EXPECT_NEAR(img->alpha(), 0.5f, 0.02f);
    e->clock().time_scale = 1;
    e.seconds(0.6);
    EXPECT_EQ(img->alpha(), 0.0f);
}

// A screen of another shape than the reference shows more canvas around the reference, never
// less: stretched layers reach the screen's edges, centred ones stay in the middle.
TEST(UiLayout, CanvasWidensToTheScreensShapeAroundItsCentre) {
    testing_support::TestEngine e;
    SceneObject *fill = nullptr, *middle = nullptr, *corner = nullptr;
    e.start([&](Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add<Canvas>();
        fill = &s.create("Fill", &canvas);
        fill->add<UiRect>().stretch = true;
        middle = &s.create("Middle", &canvas);
        middle->add<UiRect>().size = {200, 100};
        corner = &s.create("Corner", &canvas);
        auto& r = corner->add<UiRect>();
        r.anchor = r.pivot = {0, 0};
        r.size = {10, 10};
    });
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {2560, 720}, {1000, 800}, {960, 1200}};
    for (const auto& c : cases) {
        Screen& screen = e->screen();
        screen.width = c.width;
        screen.height = c.height;
        Rect f = fill->get<UiRect>()->canvas_rect();
        Vec2 tl = screen.canvas_to_screen({f.x, f.y});
        Vec2 br = screen.canvas_to_screen({f.x + f.w, f.y + f.h});
        EXPECT_NEAR(tl.x, 0, 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(tl.y, 0, 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(br.x, c.width, 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(br.y, c.height, 0.5) << c.width << "x" << c.height;
        EXPECT_GE(f.w, 1280 - 0.01f);
        EXPECT_GE(f.h, 720 - 0.01f);
        Vec2 m = screen.canvas_to_screen(middle->get<UiRect>()->canvas_rect().center());
        EXPECT_NEAR(m.x, c.width / 2.0, 0.5);
        EXPECT_NEAR(m.y, c.height / 2.0, 0.5);
        Vec2 k = screen.canvas_to_screen(
            {corner->get<UiRect>()->canvas_rect().x, corner->get<UiRect>()->canvas_rect().y});
        EXPECT_NEAR(k.x, 0, 0.5);
        EXPECT_NEAR(k.y, 0, 0.5);
    }
}

// Canvases are drawn by sort order, equal ones in the order of the scene's tree (not the order
// they were made in); a canvas nested in another is drawn as its own entry; canvases that are
// off, or under an object that is off, are not drawn.
TEST(UiDrawOrder, CanvasesBySortOrderThenPlaceInTheTree) {
    testing_support::TestEngine e;
    e.start([&](Scene& s) {
        auto canvas = [&](const std::string& name, SceneObject* parent, int order) -> SceneObject& {
            auto& c = s.create(name, parent);
            c.add<Canvas>().sort_order = order;
            c.add<UiRect>();
            return c;
        };
        auto& holder = s.create("Holder");  // its canvases come before those made after it
        canvas("Late", nullptr, 0);
        canvas("Top", nullptr, 5);
        auto& early = canvas("Early", &holder, 0);
        s.create("EarlyPanel", &early).add<UiRect>();
        auto& nested = canvas("Nested", &early, -1);
        s.create("NestedPanel", &nested).add<UiRect>();
        canvas("Off", nullptr, 0).get<Canvas>()->set_enabled(false);
        auto& hidden = s.create("Hidden");
        canvas("UnderHidden", &hidden, 0);
        hidden.set_active(false);
    });
    std::vector<std::string> names;
    for (SceneObject* o : ui_draw_order(e->scene())) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Nested", "NestedPanel", "Early", "EarlyPanel",
                                               "Late", "Top"}));
}
