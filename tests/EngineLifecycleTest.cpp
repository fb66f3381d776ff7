/*
 * Checks the order in which the engine runs component steps, and how objects are activated,
 * destroyed, kept across scene loads and placed under parents. Probes write each step they receive
 * into one shared journal, so a test can compare the whole sequence, including the order between
 * different objects. Changes made directly between frames, such as switching an object off, are
 * told apart from work that waits for w.Step(), such as Start, Update, destruction and a requested
 * scene load.
 */
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

using namespace platform;

namespace {

// Outlives the single test, so a test that compares it has to clear it first, or entries from
// earlier probes would show up.
std::vector<std::string> journal;

class Probe : public Component {
public:
    explicit Probe(std::string n = "p") : name(std::move(n)) {}
    std::string name;
    void Awake() override { journal.push_back(name + ".Awake"); }
    void OnEnable() override { journal.push_back(name + ".OnEnable"); }
    void Start() override { journal.push_back(name + ".Start"); }
    void Update() override { journal.push_back(name + ".Update"); }
    void OnDisable() override { journal.push_back(name + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(name + ".OnDestroy"); }
};

// Makes another object during its first frame step.
class Spawner : public Component {
public:
    // Without this guard a new child would be made in every frame and the journals of later frames
    // would not match.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        journal.push_back("spawn");
        Engine::Get().CreateObject("child")->AddComponent<Probe>("c");
    }
};

// Looks for its sibling part during Awake, so the result records whether that part already existed
// at that moment.
class Finder : public Component {
public:
    bool sawOther = false;
    void Awake() override { sawOther = GameObject().FindChild("Other") != nullptr; }
};

using J = std::vector<std::string>;

} // namespace

TEST(EngineLifecycle, StepsRunInOrderAndAnObjectMadeMidFrameStartsNextFrame) {
    TestWorld w;
    journal.clear();
    SceneObject* o = Engine::Get().CreateObject("a");
    o->AddComponent<Probe>("a");
    o->AddComponent<Spawner>();
    // Outside a build, Awake and OnEnable run inside AddComponent itself; Start is still missing
    // because no frame has been stepped.
    EXPECT_EQ(journal, (J{"a.Awake", "a.OnEnable"}));
    w.Step();
    // The child wakes in the middle of the spawner's Update, but gets neither Start nor Update in
    // this frame.
    EXPECT_EQ(journal, (J{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "spawn", "c.Awake", "c.OnEnable"}));
    journal.clear();
    w.Step();
    // c.Start comes before a.Update although a is the older object: pending starts run ahead of
    // the frame's updates.
    EXPECT_EQ(journal, (J{"c.Start", "a.Update", "c.Update"}));
    journal.clear();
    o->SetActive(false);
    w.Step();
    // OnDisable is written by SetActive itself, before the step, and a then gets no Update.
    EXPECT_EQ(journal, (J{"a.OnDisable", "c.Update"}));
    journal.clear();
    Engine::Get().Destroy(o);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    w.Step();
    // The child still updates before the destruction is carried out. No second a.OnDisable
    // appears, since a was already off.
    EXPECT_EQ(journal, (J{"c.Update", "a.OnDestroy"}));
}

TEST(EngineLifecycle, StartRunsOnlyOnceAllComponentsOfTheFrameExistAndWaitsForEnable) {
    TestWorld w;
    journal.clear();
    SceneObject* o = Engine::Get().CreateObject("a");
    auto* p = o->AddComponent<Probe>("a");
    // Disabled before its first frame, so the component has woken but its Start is still owed.
    p->SetEnabled(false);
    Engine::Get().CreateObject("b")->AddComponent<Probe>("b");
    w.Step();
    EXPECT_EQ(journal, (J{"a.Awake", "a.OnEnable", "a.OnDisable", "b.Awake", "b.OnEnable", "b.Start", "b.Update"}));
    journal.clear();
    p->SetEnabled(true);
    w.Step();
    // The owed Start runs in the first frame after enabling, still ahead of that frame's updates.
    EXPECT_EQ(journal, (J{"a.OnEnable", "a.Start", "a.Update", "b.Update"}));
}

TEST(EngineLifecycle, ObjectsBuiltByARecipeAwakeAfterTheWholeTreeExists) {
    TestWorld w;
    Template t{"T", "Root", "isThing", [](SceneObject* parent) {
                   SceneObject* root = Engine::Get().CreateObject("Root", parent);
                   root->SetTag("isThing");
                   // Added before "Other" exists, so the lookup in Awake succeeds only if waking
                   // is held back until the recipe has built the whole tree.
                   root->AddComponent<Finder>();
                   Engine::Get().CreateObject("Other", root);
                   return root;
               }};
    SceneObject* made = Instantiate(t, Vec3{1, 2, 0}, 90);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<Finder>()->sawOther);
    EXPECT_EQ(made->GetTransform().Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(made->Tag(), "isThing");
}

TEST(EngineLifecycle, HandleOfADestroyedObjectReadsEmptyAndInactiveParentHidesChild) {
    TestWorld w;
    SceneObject* parent = Engine::Get().CreateObject("parent");
    SceneObject* child = Engine::Get().CreateObject("child", parent);
    Ref<SceneObject> ref(child);
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // Find by name passes over an object hidden by its parent, even though the object's own flag
    // is on.
    EXPECT_EQ(Engine::Get().Find("child"), nullptr);
    // Only the parent is destroyed; the handle to the child empties because children go with it.
    Engine::Get().Destroy(parent);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

// IsActiveAndEnabled is kept beside the component, not read from its object: it must follow every
// way the object can go off or on, including through a parent, a reparenting and a recipe.
TEST(EngineLifecycle, ActiveAndEnabledFollowsObjectParentAndComponent) {
    TestWorld w;
    Engine& e = Engine::Get();
    SceneObject* parent = e.CreateObject("parent");
    SceneObject* other = e.CreateObject("other");
    SceneObject* child = e.CreateObject("child", parent);
    Probe* p = child->AddComponent<Probe>();
    EXPECT_TRUE(p->IsActiveAndEnabled());

    struct Case {
        const char* what;
        std::function<void()> change;
        bool expected;
    };
    // Each change builds on the state left by the ones before it, so the order of the rows
    // matters.
    const Case cases[] = {
        {"parent off", [&] { parent->SetActive(false); }, false},
        {"child off under an inactive parent", [&] { child->SetActive(false); }, false},
        {"parent on, child still off", [&] { parent->SetActive(true); }, false},
        {"child on", [&] { child->SetActive(true); }, true},
        {"component disabled", [&] { p->SetEnabled(false); }, false},
        {"component enabled", [&] { p->SetEnabled(true); }, true},
        {"moved under an inactive object", [&] { other->SetActive(false); child->GetTransform().SetParent(&other->GetTransform()); }, false},
        {"moved back", [&] { child->GetTransform().SetParent(&parent->GetTransform()); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(p->IsActiveAndEnabled(), c.expected) << c.what;
        // Compares the stored flag with the same answer worked out afresh from the component's
        // switch and the hierarchy.
        EXPECT_EQ(p->IsActiveAndEnabled(), p->Enabled() && child->ActiveInHierarchy()) << c.what;
    }

    // Added to an object that is off, and made inside a recipe whose root is off.
    EXPECT_FALSE(other->AddComponent<Probe>()->IsActiveAndEnabled());
    e.BeginBuild();
    SceneObject* root = e.CreateObject("recipe");
    // Switched off before the part is added, so the probe has to pick up the inactive root when
    // the build ends.
    root->SetActive(false);
    Probe* inside = e.CreateObject("part", root)->AddComponent<Probe>();
    e.EndBuild();
    EXPECT_FALSE(inside->IsActiveAndEnabled());
    root->SetActive(true);
    EXPECT_TRUE(inside->IsActiveAndEnabled());
}

TEST(EngineLifecycle, SceneLoadDestroysAllButKeptObjects) {
    TestWorld w;
    Engine& e = Engine::Get();
    e.RegisterScene("One", [] { Engine::Get().CreateObject("fromOne"); });
    e.RegisterScene("Two", [] { Engine::Get().CreateObject("fromTwo"); });
    ASSERT_TRUE(e.LoadSceneNow("One"));
    SceneObject* kept = e.CreateObject("kept");
    // Without this call the object would go with scene "One", during which it was made.
    e.KeepAcrossScenes(kept);
    e.LoadScene("Two");
    EXPECT_NE(e.Find("fromOne"), nullptr) << "a load waits for the end of the frame";
    w.Step();
    EXPECT_EQ(e.Find("fromOne"), nullptr);
    EXPECT_NE(e.Find("fromTwo"), nullptr);
    EXPECT_NE(e.Find("kept"), nullptr);
    EXPECT_EQ(e.ActiveSceneName(), "Two");
    EXPECT_FALSE(e.LoadSceneNow("Nowhere"));
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPlaceWhenReparented) {
    TestWorld w;
    Engine& e = Engine::Get();
    SceneObject* p = e.CreateObject("p");
    p->GetTransform().SetPosition({2, 0, 0});
    p->GetTransform().SetLocalRotation(90);
    p->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* c = e.CreateObject("c", p);
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by the
    // parent's (2, 0), giving (2, 2).
    Vec3 at = c->GetTransform().Position();
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 2.0f, 1e-5f);
    c->GetTransform().SetParent(nullptr);
    EXPECT_NEAR(c->GetTransform().Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(c->GetTransform().Rotation(), 90.0f, 1e-5f);
    // With no parent left, the local scale has to take over the parent's factor: 1 * 2 = 2.
    EXPECT_NEAR(c->GetTransform().LocalScale().x, 2.0f, 1e-5f);
    SceneObject* d = e.CreateObject("d", p);
    e.CreateObject("e", d);
    // A slash in the path goes down one level, from d to its child e.
    EXPECT_NE(p->FindChild("d/e"), nullptr);
    EXPECT_EQ(p->FindChild("d/x"), nullptr);
}
