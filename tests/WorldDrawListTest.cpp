// The map layer of the draw list: what is drawn, in which order, and where it lands on the screen.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/TextMesh.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

class WorldDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* cam = Engine::Get().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>(); // 100 pixels to a map unit
        cam->GetTransform().SetLocalPosition({1, 0, -10});
    }

    // A sprite drawer of its own made-up picture, one map unit square unless told.
    SpriteDrawer* Sprite(const std::string& name, int order, SceneObject* parent = nullptr, Vec3 at = {1, 0, 0}) {
        SceneObject* o = Engine::Get().CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(at);
        auto* d = o->AddComponent<SpriteDrawer>();
        d->SetPicture(PictureRegistry::Intern("Test/" + name)); // no file: drawn at the size set
        d->SetSize({1, 1});
        d->SetSortingOrder(order);
        names_[d->Picture()] = name;
        return d;
    }

    const DrawList& Frame() {
        world_.Step();
        return world_.Backend().LastFrame();
    }
    // The names of what the last frame drew, in order; a text by its text.
    std::vector<std::string> Order() {
        const DrawList& list = Frame();
        std::vector<std::string> out;
        for (const DrawCommand& c : list.commands) {
            if (c.kind == DrawCommand::Kind::Sprite) out.push_back(names_[list.sprites[c.index].picture]);
            else out.push_back(world_.Backend().LastTexts()[c.index].text);
        }
        return out;
    }

    TestWorld world_;
    std::map<PictureId, std::string> names_;
};

using Names = std::vector<std::string>;

TEST_F(WorldDrawListTest, DrawsByOrderThenCreationThroughEveryChange) {
    SpriteDrawer* a = Sprite("a", 1);
    SpriteDrawer* b = Sprite("b", 0);
    Sprite("c", 1);
    SpriteDrawer* d = Sprite("d", 0);
    SceneObject* label = Engine::Get().CreateObject("label");
    label->GetTransform().SetLocalPosition({1, 0, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("t");
    text->SetSortingOrder(1);
    EXPECT_EQ(Order(), (Names{"b", "d", "a", "c", "t"}));

    a->SetSortingOrder(0); // older than b and d: it goes before them, not after
    EXPECT_EQ(Order(), (Names{"a", "b", "d", "c", "t"}));
    b->SetEnabled(false);
    d->GameObject().SetActive(false);
    EXPECT_EQ(Order(), (Names{"a", "c", "t"}));
    d->GameObject().SetActive(true);
    b->SetEnabled(true); // back in its own place
    EXPECT_EQ(Order(), (Names{"a", "b", "d", "c", "t"}));
    Engine::Get().Destroy(&a->GameObject());
    Sprite("e", 0); // the newest of its order: last in it
    EXPECT_EQ(Order(), (Names{"b", "d", "e", "c", "t"}));
    text->SetSortingOrder(-1);
    EXPECT_EQ(Order(), (Names{"t", "b", "d", "e", "c"}));
}

// One order holding sprites off the screen and a text between sprites: the places made for the
// order's sprites are given back for those not drawn, and the text lands between its neighbours.
TEST_F(WorldDrawListTest, AnOrderMixingSpritesTextsAndOffScreenOnesDrawsOnlyWhatShows) {
    Sprite("a", 3);
    Sprite("gone1", 3, nullptr, {40, 0, 0});
    SceneObject* label = Engine::Get().CreateObject("label");
    label->GetTransform().SetLocalPosition({1, 0, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("t");
    text->SetSortingOrder(3);
    Sprite("gone2", 3, nullptr, {1, -30, 0});
    Sprite("b", 3);
    Sprite("gone3", 3, nullptr, {-40, 0, 0});
    Sprite("c", 4);
    for (int frame = 0; frame < 2; ++frame) { // the second frame reuses the room of the first
        EXPECT_EQ(Order(), (Names{"a", "t", "b", "c"})) << frame;
        const DrawList& list = world_.Backend().LastFrame();
        EXPECT_EQ(list.sprites.size(), 3u);
        EXPECT_EQ(list.commands.size(), 4u);
        for (const DrawCommand& c : list.commands)
            EXPECT_LT(c.index, c.kind == DrawCommand::Kind::Sprite ? list.sprites.size() : list.texts.size());
    }
}

TEST_F(WorldDrawListTest, ManyComingAndGoingKeepTheirCreationOrder) {
    std::vector<SpriteDrawer*> made;
    for (int i = 0; i < 300; ++i) made.push_back(Sprite("s" + std::to_string(i), i % 2));
    Names want[2];
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) {
            want[i % 2].push_back("s" + std::to_string(i));
        } else {
            Engine::Get().Destroy(&made[static_cast<size_t>(i)]->GameObject());
        }
    }
    // Late ones, one of them moved into the other order: each slots in by creation.
    made[0]->SetSortingOrder(1);
    want[0].erase(want[0].begin());
    want[1].insert(want[1].begin(), "s0");
    Sprite("late0", 0);
    Sprite("late1", 1);
    want[0].push_back("late0");
    want[1].push_back("late1");
    Names all = want[0];
    all.insert(all.end(), want[1].begin(), want[1].end());
    EXPECT_EQ(Order(), all);
}

TEST_F(WorldDrawListTest, PlacesSpritesThroughTheCameraAndTheirParents) {
    // The camera looks at (1, 0): that point is the screen's centre, 960 x 540.
    SceneObject* turned = Engine::Get().CreateObject("turned");
    turned->GetTransform().SetLocalPosition({2, 1, 0});
    turned->GetTransform().SetLocalRotation(90);
    turned->GetTransform().SetLocalScale({2, 2, 1});

    struct Case {
        const char* name;
        std::function<void(SpriteDrawer&)> setUp;
        bool drawn;
        DrawSprite want;
    };
    auto sprite = [](float x, float y, float w, float h, float rot = 0, float px = 0.5f, float py = 0.5f) {
        DrawSprite s;
        s.x = x;
        s.y = y;
        s.width = w;
        s.height = h;
        s.rotationDeg = rot;
        s.pivotX = px;
        s.pivotY = py;
        return s;
    };
    const Case cases[] = {
        {"centre", [](SpriteDrawer&) {}, true, sprite(960, 540, 100, 100)},
        {"sized and pivoted from the bottom left", [](SpriteDrawer& d) {
             d.SetSize({2, 0.5f});
             d.SetPivot({0, 0});
         }, true, sprite(960, 540, 200, 50, 0, 0, 1)},
        {"child of a turned, doubled parent", [&](SpriteDrawer& d) {
             d.GameObject().GetTransform().SetParent(&turned->GetTransform(), false);
             d.GameObject().GetTransform().SetLocalPosition({1, 0, 0});
         }, true, sprite(1060, 240, 200, 200, 90)},
        {"mirrored by its scale", [](SpriteDrawer& d) { d.GameObject().GetTransform().SetLocalScale({-1, 1, 1}); },
         true, sprite(960, 540, 100, 100)},
        {"mirrored twice", [](SpriteDrawer& d) {
             d.GameObject().GetTransform().SetLocalScale({1, -1, 1});
             d.SetFlipY(true);
         }, true, sprite(960, 540, 100, 100)},
        {"big and mostly off the right edge", [](SpriteDrawer& d) {
             d.GameObject().GetTransform().SetLocalPosition({11, 0, 0});
             d.SetSize({3, 3});
         }, true, sprite(1960, 540, 300, 300)},
        {"off the right edge", [](SpriteDrawer& d) { d.GameObject().GetTransform().SetLocalPosition({13, 0, 0}); },
         false, {}},
        {"above the top", [](SpriteDrawer& d) { d.GameObject().GetTransform().SetLocalPosition({1, 8, 0}); }, false, {}},
        {"see-through", [](SpriteDrawer& d) { d.SetColor(Color::Clear()); }, false, {}},
        {"scaled to nothing", [](SpriteDrawer& d) { d.GameObject().GetTransform().SetLocalScale({0, 1, 1}); }, false,
         {}},
        {"no picture and no size", [](SpriteDrawer& d) {
             d.SetPicture(kNoPicture);
             d.SetSize({0, 0});
         }, false, {}},
    };
    for (const Case& c : cases) {
        SpriteDrawer* d = Sprite(c.name, 0);
        c.setUp(*d);
        const DrawList& list = Frame();
        ASSERT_EQ(list.sprites.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            const DrawSprite& s = list.sprites[0];
            EXPECT_NEAR(s.x, c.want.x, 1e-3f) << c.name;
            EXPECT_NEAR(s.y, c.want.y, 1e-3f) << c.name;
            EXPECT_NEAR(s.width, c.want.width, 1e-3f) << c.name;
            EXPECT_NEAR(s.height, c.want.height, 1e-3f) << c.name;
            EXPECT_NEAR(s.rotationDeg, c.want.rotationDeg, 1e-3f) << c.name;
            EXPECT_EQ(s.pivotX, c.want.pivotX) << c.name;
            EXPECT_EQ(s.pivotY, c.want.pivotY) << c.name;
            const bool mirrored = std::string(c.name) == "mirrored by its scale";
            EXPECT_EQ(s.flipX, mirrored) << c.name;
            EXPECT_FALSE(s.flipY) << c.name;
        }
        Engine::Get().Destroy(&d->GameObject());
    }
}

TEST_F(WorldDrawListTest, ChangesToAPictureShowInTheNextFrame) {
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    SpriteDrawer* d = Sprite("d", 0);
    const PictureId real = PictureRegistry::Intern("Enemies/BarHeart_Back");
    const PictureEntry& entry = PictureRegistry::Get(real);
    ASSERT_GT(entry.width, 0);
    d->SetPicture(real);
    d->SetSize({0, 0}); // the picture's own size, 100 pixels to a map unit at this camera
    d->SetColor({1, 0, 0, 0.5f});
    d->SetFlipX(true);
    const DrawList& list = Frame();
    ASSERT_EQ(list.sprites.size(), 1u);
    EXPECT_EQ(list.sprites[0].picture, real);
    EXPECT_FLOAT_EQ(list.sprites[0].width, static_cast<float>(entry.width));
    EXPECT_FLOAT_EQ(list.sprites[0].height, static_cast<float>(entry.height));
    EXPECT_EQ(list.sprites[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(list.sprites[0].flipX);

    d->SetSize({0.5f, 0.5f});
    d->SetColor(Color::White());
    d->GameObject().GetTransform().SetLocalPosition({1, -1, 0});
    const DrawList& next = Frame();
    ASSERT_EQ(next.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(next.sprites[0].width, 50);
    EXPECT_FLOAT_EQ(next.sprites[0].y, 640);
    EXPECT_EQ(next.sprites[0].color, Color::White());
    Resources::SetRoot(previousRoot);
}

TEST_F(WorldDrawListTest, AnAnimatorTurnsThePagesOfWhicheverDrawerItsObjectHas) {
    SpriteDrawer* d = Sprite("walker", 0);
    const std::vector<PictureId> pages{PictureRegistry::Intern("Test/p1"), PictureRegistry::Intern("Test/p2"),
                                       PictureRegistry::Intern("Test/p3")};
    auto* animator = d->GameObject().AddComponent<Animator>();
    animator->SetFrames(pages, 6.0f, true); // a page every 10 frames
    EXPECT_EQ(d->Picture(), pages[0]);
    world_.Step(12);
    EXPECT_EQ(d->Picture(), pages[1]);
    EXPECT_EQ(Frame().sprites.at(0).picture, pages[1]);

    // The drawer goes and another takes its place: the pages go on on the new one.
    SceneObject& o = d->GameObject();
    Engine::Get().Destroy(d);
    world_.Step();
    auto* fresh = o.AddComponent<SpriteDrawer>();
    fresh->SetSize({1, 1});
    world_.Step(12);
    EXPECT_EQ(fresh->Picture(), pages[2]);
    EXPECT_EQ(Frame().sprites.at(0).picture, pages[2]);
}

// A crowd's animators skip the page arithmetic until a turn is due: the page must still be the
// one the plain clock gives at every step, whatever the speed and the time scale do between.
TEST_F(WorldDrawListTest, AnAnimatorTurnsEachPageExactlyWhenItsClockSaysSo) {
    struct Case {
        float fps;
        bool loop;
        int pages;
    };
    const Case cases[] = {{8, true, 4}, {12, true, 5}, {18, false, 9}, {7.3f, true, 3}, {60, true, 2}, {6, false, 3}};
    const float speeds[] = {1, 1, 0.3f, 0, 1.7f, 2.5f, 1, 0.05f};
    const float scales[] = {1, 0.5f, 2, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        SpriteDrawer* d = Sprite("animated", 0);
        std::vector<PictureId> pages;
        for (int i = 0; i < c.pages; ++i) pages.push_back(PictureRegistry::Intern("Test/page" + std::to_string(i)));
        auto* animator = d->GameObject().AddComponent<Animator>();
        animator->SetFrames(pages, c.fps, c.loop);
        float clock = 0;
        bool playing = true;
        int page = 0;
        for (int step = 0; step < 900; ++step) {
            GameTime::SetTimeScale(scales[(step / 150) % 5]);
            const float speed = speeds[(step / 7) % 8];
            animator->SetSpeed(speed);
            world_.Step();
            if (playing) {
                clock += GameTime::DeltaTime() * speed;
                page = static_cast<int>(clock * c.fps);
                if (page >= c.pages) {
                    if (c.loop) {
                        page %= c.pages;
                    } else {
                        page = c.pages - 1;
                        playing = false;
                    }
                }
            }
            ASSERT_EQ(animator->CurrentFrame(), page) << "step " << step;
            ASSERT_EQ(animator->IsPlaying(), playing) << "step " << step;
            ASSERT_EQ(d->Picture(), pages[static_cast<size_t>(page)]) << "step " << step;
        }
        GameTime::SetTimeScale(1);
        Engine::Get().Destroy(&d->GameObject());
    }
}

// The walk reads a sprite's placement from a copy the placement store keeps beside the sprite's
// entry. Whatever moves the entries (an order outgrowing its room, removals packed away, an older
// sprite slotted in among newer ones, a second drawer on one object, an object's entry reused by a
// newer one) and whatever moves the sprites (parents walking, turning and growing; a sprite taken
// to another parent), each must land exactly where the same sprite drawn on its own lands.
TEST_F(WorldDrawListTest, SpritesLandOnTheirPlacementsThroughEveryShuffleOfTheirEntries) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-7, 9), up(-4, 4), nudge(-0.05f, 0.05f), size(0.5f, 1.5f);
    std::uniform_int_distribution<int> order(0, 2), pick(0, 1 << 20);
    std::vector<SceneObject*> groups;
    for (int g = 0; g < 3; ++g) {
        groups.push_back(Engine::Get().CreateObject("group" + std::to_string(g)));
        groups.back()->GetTransform().SetLocalPosition({0.5f * static_cast<float>(g), 0, 0});
    }
    std::vector<SpriteDrawer*> live;
    int made = 0;
    auto make = [&] {
        const int g = pick(rng) % 4;
        SpriteDrawer* d = Sprite("m" + std::to_string(made++), order(rng), g < 3 ? groups[static_cast<size_t>(g)] : nullptr,
                                 {across(rng), up(rng), 0});
        live.push_back(d);
        if (made % 7 == 0) { // a second drawer on the same object: only one copy per placement
            auto* second = d->GameObject().AddComponent<SpriteDrawer>();
            second->SetPicture(PictureRegistry::Intern("Test/second" + std::to_string(made)));
            second->SetSize({0.5f, 0.25f});
            second->SetSortingOrder(order(rng));
            names_[second->Picture()] = "second" + std::to_string(made);
            live.push_back(second);
        }
    };
    auto any = [&]() -> SpriteDrawer*& { return live[static_cast<size_t>(pick(rng)) % live.size()]; };
    for (int i = 0; i < 150; ++i) make();
    for (int frame = 0; frame < 80; ++frame) {
        for (size_t g = 0; g < groups.size(); ++g) {
            Transform& t = groups[g]->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vec3{nudge(rng), nudge(rng), 0});
            if (frame % 5 == static_cast<int>(g)) t.SetLocalRotation(t.LocalRotation() + 7.5f);
            if (frame % 11 == static_cast<int>(g)) t.SetLocalScale({size(rng), size(rng), 1});
        }
        for (SpriteDrawer* d : live) {
            Transform& t = d->GameObject().GetTransform();
            if (pick(rng) % 2) t.SetLocalPosition(t.LocalPosition() + Vec3{nudge(rng), nudge(rng), 0});
            if (pick(rng) % 13 == 0) t.SetLocalRotation(t.LocalRotation() - 15);
        }
        for (int k = 0; k < 6; ++k) {
            SpriteDrawer*& d = any();
            switch (pick(rng) % 4) {
            case 0: { // gone with its object, and any other drawer on it
                SceneObject* gone = &d->GameObject();
                std::erase_if(live, [&](SpriteDrawer* x) { return &x->GameObject() == gone; });
                Engine::Get().Destroy(gone);
                break;
            }
            case 1: d->SetSortingOrder((d->SortingOrder() + 1) % 3); break;
            case 2: d->GameObject().GetTransform().SetParent(&groups[static_cast<size_t>(pick(rng)) % 3]->GetTransform());
                    break;
            default: make(); // after a removal, often in the entry just given back
            }
        }
        const DrawList& list = Frame();
        const Vec3 c = Camera::Main()->GameObject().GetTransform().Position();
        const CameraView view{c.x, c.y, Camera::Main()->PixelsPerUnit()};
        std::map<PictureId, DrawSprite> alone;
        for (const SpriteDrawer* d : live) {
            DrawList one;
            RenderSystem::Emit(*d, one, view);
            if (!one.sprites.empty()) alone[d->Picture()] = one.sprites[0];
        }
        ASSERT_EQ(list.sprites.size(), alone.size()) << "frame " << frame;
        for (const DrawSprite& s : list.sprites) {
            auto it = alone.find(s.picture);
            ASSERT_NE(it, alone.end()) << names_[s.picture] << " frame " << frame;
            ASSERT_EQ(s, it->second) << names_[s.picture] << " frame " << frame;
        }
    }
}

} // namespace
