// Block objects and dragging them by the pointer: what is laid out, what a touch may move, the
// limits of a drag, a release that snaps back, and a flick.
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "puzzle_game.h"

namespace {

using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

struct Pointer {
    PuzzleGame& g;

    Vec2 canvas_of(Vec3 world) {
        Vec3 sp = engine::main_camera(g.engine().scene())->world_to_screen(world);
        return g.engine().screen().screen_to_canvas({sp.x, sp.y});
    }
    Vec2 centre_of(const std::string& name) {
        Vec2 c = g.find(name)->get<engine::SpriteRenderer>()->world_bounds().center();
        return canvas_of({c.x, c.y, 0});
    }
    void at(PointerEvent::Type type, Vec2 canvas, int frames = 1) {
        g.engine().input().queue_pointer(type, g.engine().screen().canvas_to_screen(canvas));
        g.frames(frames);
    }
    // Down, a move of `way` canvas pixels held for `hold` frames, the way back, and up.
    void drag_and_return(Vec2 from, Vec2 way, int hold) {
        at(PointerEvent::Type::Down, from);
        at(PointerEvent::Type::Move, from + way * 0.3f);
        at(PointerEvent::Type::Move, from + way, hold);
        at(PointerEvent::Type::Move, from + way * 0.3f);
        at(PointerEvent::Type::Up, from + way * 0.3f);
        g.frames(20);
    }
};

TEST(BlockObjects, OnePerBlockNamedByIndexWithPicturesByLength) {
    for (int level : {0, 5, 14, 18}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        g.frames(1);
        const auto& blocks = GameController::GameBoard.Blocks();
        EXPECT_EQ(g.engine().scene().find_all_with_tag("Game").size(), blocks.size());
        ASSERT_EQ(GameController::gameObjs.size(), blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            engine::SceneObject& o = *GameController::gameObjs[i];
            EXPECT_EQ(o.name, std::to_string(i));
            EXPECT_EQ(o.tag, "Game");
            const auto& picture = o.get<engine::SpriteRenderer>()->picture.name;
            if (i == 0) {
                EXPECT_FALSE(o.get<engine::SpriteRenderer>()->visible);
                EXPECT_FALSE(o.get<engine::BoxCollider2D>()->enabled());
            } else {
                EXPECT_EQ(picture.rfind(blocks[i].Length() == 2 ? "block2_" : "block3_", 0), 0u)
                    << picture;
                EXPECT_TRUE(o.get<engine::BoxCollider2D>()->enabled());
            }
            EXPECT_LT(
                engine::squared_distance(o.position(), GameController::GetBlockPosition(blocks[i])),
                1e-10f);
            EXPECT_EQ(g.block(static_cast<int>(i)).thisBlock, blocks[i]);
        }
        EXPECT_EQ(blocks[0], Block(BlockOrientation::Orientation::Horizontal, 2, 0, 2));
    }
}

TEST(BlockObjects, LevelsWithTheCarFartherRightKeepTheirRowBlock) {
    struct Case {
        int level;
        const char* row2;
    };
    for (const Case& c : {Case{14, "xxc..b"}, Case{18, "xxb..c"}}) {
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(c.level));
        EXPECT_EQ(g.board().substr(12, 6), c.row2) << c.level;
    }
}

TEST(BlockObjects, GridToWorld) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    ASSERT_EQ(GameController::BoxSize, 84);  // the scene's cell: 0.84 world units
    Vec3 p =
        GameController::GetBlockPosition(Block(BlockOrientation::Orientation::Vertical, 3, 2, 2));
    EXPECT_NEAR(p.x, GameController::LeftTopPositon.x + 1.68f, 1e-5);
    EXPECT_NEAR(p.y, GameController::LeftTopPositon.y - 2.52f, 1e-5);
    EXPECT_EQ(p.z, 0);
}

TEST(Dragging, TheCarsBlockNeverMovesByTouch) {
    for (int level : {0, 1}) {  // in hint mode (the hint ends on block 0) and out of it
        SCOPED_TRACE("level " + std::to_string(level));
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(level));
        if (level == 0) {
            ASSERT_TRUE(g.run("until flag HintMode true timeout 1\nslide 1 0"));
            ASSERT_TRUE(g.block(0).isthiscurrHintObj);
        }
        const std::string before = g.board();
        const int moves = GameController::TotalMove;
        Pointer p{g};
        p.drag_and_return(p.centre_of("Player"), {150, 0}, 20);
        EXPECT_FALSE(g.block(0).SwipeStart);
        EXPECT_EQ(g.board(), before);
        EXPECT_EQ(GameController::TotalMove, moves);
    }
}

TEST(Dragging, BlocksIgnoreSwipesAcrossTheirAxis) {
    struct Case {
        int level, block;
        Vec2 way;
    };
    // Block 2 of level 1 is vertical with a free cell below; block 3 of level 12 horizontal with
    // one to its left.
    for (const Case& c : {Case{1, 2, {-150, 0}}, Case{1, 2, {150, 0}}, Case{12, 3, {0, 150}},
                          Case{12, 3, {120, 120}}}) {
        PuzzleGame g;
        ASSERT_TRUE(g.play_level(c.level));
        const std::string before = g.board();
        Pointer p{g};
        Vec3 start = GameController::gameObjs[static_cast<std::size_t>(c.block)]->position();
        p.drag_and_return(p.centre_of(std::to_string(c.block)), c.way, 30);
        EXPECT_EQ(g.board(), before) << c.level << " " << c.way.x << "," << c.way.y;
        EXPECT_LT(
            engine::squared_distance(
                start, GameController::gameObjs[static_cast<std::size_t>(c.block)]->position()),
            1e-10f);
    }
}

TEST(Dragging, LimitsComeFromTheFreeCells) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(12));  // block 3: row 0, columns 1 and 2; one free cell to the left
    Pointer p{g};
    const Vec2 at = p.centre_of("3");
    p.at(PointerEvent::Type::Down, at);
    p.at(PointerEvent::Type::Move, at + Vec2{30, 0});
    BlockMovement& b = g.block(3);
    ASSERT_TRUE(b.SwipeStart);
    EXPECT_NEAR(b.Left, b.currPos.x - GameController::BoxSize / 100, 1e-5);  // one cell
    EXPECT_FLOAT_EQ(b.Right, b.currPos.x);
    EXPECT_FLOAT_EQ(b.Up, b.currPos.y);
    EXPECT_FLOAT_EQ(b.Down, b.currPos.y);
    // Held to the right, it cannot go right at all.
    p.at(PointerEvent::Type::Move, at + Vec2{150, 0}, 30);
    EXPECT_FLOAT_EQ(GameController::gameObjs[3]->position().x, b.currPos.x);
    p.at(PointerEvent::Type::Up, at + Vec2{30, 0}, 20);
    EXPECT_TRUE(GameController::blockpositionList.empty());
}

TEST(Dragging, AReleaseThatSnapsBackRecordsNothing) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    const std::string before = g.board();
    Pointer p{g};
    // Down a little, block 2 creeps a third of a cell at most and goes back on release.
    p.drag_and_return(p.centre_of("2"), {0, 60}, 6);
    EXPECT_EQ(g.board(), before);
    EXPECT_EQ(GameController::TotalMove, 0);
    EXPECT_TRUE(GameController::blockpositionList.empty());
    EXPECT_FALSE(g.block(2).LerpStart);
    EXPECT_FALSE(g.block(2).SwipeStart);
}

TEST(Dragging, AQuickFlickThrowsTheBlockToTheNextCell) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    Pointer p{g};
    const Vec2 at = p.centre_of("2");
    // 40 pixels (a third of a cell) in two frames: thrown one cell down, as far as it can go.
    p.at(PointerEvent::Type::Down, at);
    p.at(PointerEvent::Type::Move, at + Vec2{0, 20});
    p.at(PointerEvent::Type::Up, at + Vec2{0, 40}, 20);
    EXPECT_EQ(g.block(2).thisBlock.Row(), 4);
    EXPECT_LT(g.block(2).speed, -0.5f);  // world y grows upwards
    EXPECT_EQ(GameController::TotalMove, 1);
    ASSERT_EQ(GameController::blockpositionList.size(), 1u);
    EXPECT_EQ(GameController::blockpositionList[0].block.Row(), 3);
}

// An undo pressed while the block of the last move glides to a new cell waits for that move:
// picture and board model stay in step.
TEST(Dragging, UndoDuringAGlideLeavesPictureAndBoardInStep) {
    PuzzleGame g;
    ASSERT_TRUE(g.play_level(1));
    ASSERT_TRUE(g.run("slide 1 0"));  // block 1: rows 1 to 3 up to rows 0 to 2
    Pointer p{g};
    const Vec2 at = p.centre_of("1");
    // A hard flick down throws it as far as it goes, to row 3.
    p.at(PointerEvent::Type::Down, at);
    p.at(PointerEvent::Type::Move, at + Vec2{0, 20});
    p.at(PointerEvent::Type::Up, at + Vec2{0, 100});
    ASSERT_TRUE(g.block(1).LerpStart);
    ASSERT_EQ(g.block(1).thisBlock.Row(), 3);
    ASSERT_TRUE(g.run("click Undo"));
    g.frames(20);
    const Block& model = GameController::GameBoard.Blocks()[1];
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(g.block(1).thisBlock, model);
    EXPECT_LT(engine::squared_distance(GameController::gameObjs[1]->position(),
                                       GameController::GetBlockPosition(model)),
              1e-10f);
    EXPECT_EQ(GameController::blockpositionList.size(), 2u);
    ASSERT_TRUE(g.run("click Undo\nclick Undo"));
    EXPECT_EQ(GameController::GameBoard.Blocks()[1].Row(), 1);
}

}  // namespace
